import { useCallback, useState, type MouseEvent } from 'react';
import type { TreeNode } from '../../lib/fileTree';
import { ExcludeFolderMenu, type ExcludeMenuState } from './ExcludeFolderMenu';
import { FileTreeNode } from './FileTreeNode';

interface FileExplorerProps {
  tree: TreeNode[] | null | undefined;
  activePath: string;
  onSelect: (path: string) => void;
  onExcludeFolder?: (folderPath: string) => void;
}

export function FileExplorer({ tree, activePath, onSelect, onExcludeFolder }: FileExplorerProps) {
  const [menu, setMenu] = useState<ExcludeMenuState | null>(null);
  const canExclude = typeof onExcludeFolder === 'function';

  const openMenu = useCallback(
    (event: MouseEvent, folder: TreeNode) => {
      if (!canExclude) return;
      event.preventDefault();
      event.stopPropagation();
      setMenu({ folderPath: folder.path, folderName: folder.name, x: event.clientX, y: event.clientY });
    },
    [canExclude],
  );
  const closeMenu = useCallback(() => setMenu(null), []);

  if (!tree || tree.length === 0) return <p className="file-explorer-empty">No files found.</p>;

  return (
    <div className="file-explorer" role="tree">
      {tree.map((node) => (
        <FileTreeNode
          key={node.path}
          node={node}
          depth={0}
          activePath={activePath}
          onSelect={onSelect}
          onFolderContextMenu={canExclude ? openMenu : undefined}
        />
      ))}
      {menu && canExclude && (
        <ExcludeFolderMenu
          menu={menu}
          onExclude={(folderPath) => {
            setMenu(null);
            onExcludeFolder(folderPath);
          }}
          onClose={closeMenu}
        />
      )}
    </div>
  );
}
