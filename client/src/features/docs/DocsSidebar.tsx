import { Search } from 'lucide-react';
import { FileExplorer } from './tree/FileExplorer';
import type { TreeNode } from './tree/fileTree';
import { shortcutLabel } from './shortcutLabel';

interface DocsSidebarProps {
  hidden: boolean;
  searchState: string;
  onOpenSearch: () => void;
  /** The tree is not there yet: a spinner stands in. */
  loading: boolean;
  tree: TreeNode[];
  activePath: string;
  onSelect: (path: string) => void;
  onExcludeFolder: (folder: string) => void;
  excludeError: string | null;
}

/** The documentation's column on the left: quick search's button and the file tree. */
export function DocsSidebar({
  hidden,
  searchState,
  onOpenSearch,
  loading,
  tree,
  activePath,
  onSelect,
  onExcludeFolder,
  excludeError,
}: DocsSidebarProps) {
  return (
    <aside className="markdown-file-sidebar" aria-hidden={hidden || undefined}>
      <div className="docs-caption">Documentation</div>
      <button
        type="button"
        className="docs-button docs-search-button"
        data-search-state={searchState}
        onClick={onOpenSearch}
      >
        <Search size={14} aria-hidden />
        <span>Search document content</span>
        <kbd>{shortcutLabel()}</kbd>
      </button>
      {loading ? (
        <div className="docs-spinner-row">
          <div className="spinner" role="status" aria-label="Loading" />
        </div>
      ) : (
        <FileExplorer tree={tree} activePath={activePath} onSelect={onSelect} onExcludeFolder={onExcludeFolder} />
      )}
      {excludeError && <div className="docs-error-box">{excludeError}</div>}
    </aside>
  );
}
