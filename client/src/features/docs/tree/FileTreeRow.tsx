import { ChevronDown, ChevronRight, FileText, Folder, FolderOpen } from 'lucide-react';
import { memo, type KeyboardEvent, type MouseEvent } from 'react';
import type { TreeNode } from './fileTree';

const INDENT_PX = 16;
// A file's icon lines up under the folder name, past the chevron.
const FILE_EXTRA_INDENT_PX = 20;
export const TREE_ROW_HEIGHT = 24;

interface FileTreeRowProps {
  node: TreeNode;
  depth: number;
  index: number;
  /** Folders only. */
  open: boolean;
  active: boolean;
  /** The row that takes the focus when the tree is tabbed into. */
  focusable: boolean;
  onSelect: (path: string) => void;
  onToggle: (path: string) => void;
  onFocusRow: (index: number) => void;
  onKeyDown: (event: KeyboardEvent, index: number) => void;
  onFolderContextMenu?: (event: MouseEvent, folder: TreeNode) => void;
}

export const FileTreeRow = memo(function FileTreeRow({
  node,
  depth,
  index,
  open,
  active,
  focusable,
  onSelect,
  onToggle,
  onFocusRow,
  onKeyDown,
  onFolderContextMenu,
}: FileTreeRowProps) {
  const shared = {
    type: 'button' as const,
    role: 'treeitem',
    'aria-level': depth + 1,
    'data-tree-row': index,
    tabIndex: focusable ? 0 : -1,
    onFocus: () => onFocusRow(index),
    onKeyDown: (event: KeyboardEvent) => onKeyDown(event, index),
  };
  if (node.type === 'file') {
    return (
      <button
        {...shared}
        aria-selected={active}
        className={`file-tree-row file-tree-file${active ? ' file-tree-row--active' : ''}`}
        style={{ height: TREE_ROW_HEIGHT, paddingLeft: 8 + depth * INDENT_PX + FILE_EXTRA_INDENT_PX }}
        title={node.path}
        onClick={() => onSelect(node.path)}
      >
        <FileText size={14} aria-hidden className="file-tree-icon" />
        <span className="file-tree-name">{node.name}</span>
      </button>
    );
  }
  const Chevron = open ? ChevronDown : ChevronRight;
  const FolderIcon = open ? FolderOpen : Folder;
  return (
    <button
      {...shared}
      aria-expanded={open}
      className="file-tree-row file-tree-folder"
      style={{ height: TREE_ROW_HEIGHT, paddingLeft: 8 + depth * INDENT_PX }}
      onClick={() => onToggle(node.path)}
      onContextMenu={onFolderContextMenu ? (event) => onFolderContextMenu(event, node) : undefined}
    >
      <Chevron size={14} aria-hidden className="file-tree-chevron" />
      <FolderIcon size={14} aria-hidden className="file-tree-icon" />
      <span className="file-tree-name">{node.name}</span>
    </button>
  );
});
