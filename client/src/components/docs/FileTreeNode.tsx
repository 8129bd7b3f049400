import { ChevronDown, ChevronRight, FileText, Folder, FolderOpen } from 'lucide-react';
import { memo, useState, type MouseEvent } from 'react';
import type { TreeNode } from '../../lib/fileTree';

const INDENT_PX = 16;
// A file's icon lines up under the folder name, past the chevron.
const FILE_EXTRA_INDENT_PX = 20;

interface FileTreeNodeProps {
  node: TreeNode;
  depth: number;
  activePath: string;
  onSelect: (path: string) => void;
  onFolderContextMenu?: (event: MouseEvent, folder: TreeNode) => void;
}

export const FileTreeNode = memo(function FileTreeNode({
  node,
  depth,
  activePath,
  onSelect,
  onFolderContextMenu,
}: FileTreeNodeProps) {
  // Every folder starts open; the state lives only as long as the row.
  const [open, setOpen] = useState(true);

  if (node.type === 'file') {
    const active = node.path === activePath;
    return (
      <button
        type="button"
        role="treeitem"
        aria-selected={active}
        className={`file-tree-row file-tree-file${active ? ' file-tree-row--active' : ''}`}
        style={{ paddingLeft: 8 + depth * INDENT_PX + FILE_EXTRA_INDENT_PX }}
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
    <div role="group" aria-label={node.name}>
      <button
        type="button"
        role="treeitem"
        aria-expanded={open}
        className="file-tree-row file-tree-folder"
        style={{ paddingLeft: 8 + depth * INDENT_PX }}
        onClick={() => setOpen((value) => !value)}
        onContextMenu={onFolderContextMenu ? (event) => onFolderContextMenu(event, node) : undefined}
      >
        <Chevron size={14} aria-hidden className="file-tree-chevron" />
        <FolderIcon size={14} aria-hidden className="file-tree-icon" />
        <span className="file-tree-name">{node.name}</span>
      </button>
      {open &&
        node.children?.map((child) => (
          <FileTreeNode
            key={child.path}
            node={child}
            depth={depth + 1}
            activePath={activePath}
            onSelect={onSelect}
            onFolderContextMenu={onFolderContextMenu}
          />
        ))}
    </div>
  );
});
