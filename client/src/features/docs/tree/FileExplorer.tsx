import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type KeyboardEvent,
  type MouseEvent,
} from 'react';
import type { TreeNode } from './fileTree';
import { visibleTreeRows } from './fileTreeRows';
import { useWindowedRows } from '../../../shared/useWindowedRows';
import { ExcludeFolderMenu, type ExcludeMenuState } from './ExcludeFolderMenu';
import { FileTreeRow, TREE_ROW_HEIGHT } from './FileTreeRow';

interface FileExplorerProps {
  tree: TreeNode[] | null | undefined;
  activePath: string;
  onSelect: (path: string) => void;
  onExcludeFolder?: (folderPath: string) => void;
}

const NO_TREE: TreeNode[] = [];

// A project can list tens of thousands of documents: only the rows in view are drawn, and the
// keys move the focus through all of them.
export function FileExplorer({ tree, activePath, onSelect, onExcludeFolder }: FileExplorerProps) {
  const [menu, setMenu] = useState<ExcludeMenuState | null>(null);
  const canExclude = typeof onExcludeFolder === 'function';
  // Every folder starts open; what the user closed is remembered while the tree is shown.
  const [closed, setClosed] = useState<ReadonlySet<string>>(() => new Set());
  const [focused, setFocused] = useState(-1);
  const pendingFocus = useRef<number | null>(null);
  const listRef = useRef<HTMLDivElement>(null);

  const rows = useMemo(() => visibleTreeRows(tree ?? NO_TREE, closed), [tree, closed]);
  const { window: shown, scrollToRow } = useWindowedRows(listRef, rows.length, TREE_ROW_HEIGHT);
  const activeIndex = useMemo(
    () => rows.findIndex((row) => row.node.type === 'file' && row.node.path === activePath),
    [rows, activePath],
  );
  const focusable = focused >= 0 && focused < rows.length ? focused : Math.max(activeIndex, 0);

  // The open document's row comes into view when it changes or the tree arrives.
  const latestActive = useRef(activeIndex);
  latestActive.current = activeIndex;
  useEffect(() => {
    if (latestActive.current >= 0) scrollToRow(latestActive.current);
  }, [activePath, tree, scrollToRow]);

  useLayoutEffect(() => {
    const index = pendingFocus.current;
    if (index === null) return;
    const row = listRef.current?.querySelector<HTMLElement>(`[data-tree-row="${index}"]`);
    if (!row) return;
    pendingFocus.current = null;
    row.focus();
  });

  const toggle = useCallback((path: string) => {
    setClosed((old) => {
      const next = new Set(old);
      if (!next.delete(path)) next.add(path);
      return next;
    });
  }, []);

  const moveFocus = useCallback(
    (index: number) => {
      setFocused(index);
      pendingFocus.current = index;
      scrollToRow(index);
    },
    [scrollToRow],
  );

  const latestRows = useRef(rows);
  latestRows.current = rows;
  const onRowKeyDown = useCallback(
    (event: KeyboardEvent, index: number) => {
      const all = latestRows.current;
      const row = all[index];
      const isOpenFolder = row.node.type === 'folder' && !closed.has(row.node.path);
      let target: number | null = null;
      if (event.key === 'ArrowDown') target = Math.min(index + 1, all.length - 1);
      else if (event.key === 'ArrowUp') target = Math.max(index - 1, 0);
      else if (event.key === 'Home') target = 0;
      else if (event.key === 'End') target = all.length - 1;
      else if (event.key === 'ArrowRight' && row.node.type === 'folder') {
        if (isOpenFolder) target = all[index + 1]?.parent === index ? index + 1 : index;
        else toggle(row.node.path);
      } else if (event.key === 'ArrowLeft') {
        if (isOpenFolder) toggle(row.node.path);
        else if (row.parent >= 0) target = row.parent;
      } else return;
      event.preventDefault();
      if (target !== null) moveFocus(target);
    },
    [closed, toggle, moveFocus],
  );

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

  const drawn = rows.slice(shown.first, shown.last + 1);
  return (
    <div className="file-explorer" role="tree" ref={listRef}>
      <div aria-hidden style={{ height: shown.first * TREE_ROW_HEIGHT }} />
      {drawn.map((row, offset) => {
        const index = shown.first + offset;
        return (
          <FileTreeRow
            key={`${row.node.type}:${row.node.path}`}
            node={row.node}
            depth={row.depth}
            index={index}
            open={row.node.type === 'folder' && !closed.has(row.node.path)}
            active={index === activeIndex}
            focusable={index === focusable}
            onSelect={onSelect}
            onToggle={toggle}
            onFocusRow={setFocused}
            onKeyDown={onRowKeyDown}
            onFolderContextMenu={canExclude ? openMenu : undefined}
          />
        );
      })}
      <div aria-hidden style={{ height: (rows.length - 1 - shown.last) * TREE_ROW_HEIGHT }} />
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
