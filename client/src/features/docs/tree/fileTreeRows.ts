import type { TreeNode } from './fileTree';

/** One drawn row of the tree: a node at its depth, below every folder above it being open. */
export interface TreeRow {
  node: TreeNode;
  depth: number;
  /** The index of the row of the folder that holds it; -1 at the root. */
  parent: number;
}

/** The rows of the tree in display order, leaving out what lies inside closed folders. */
export function visibleTreeRows(tree: readonly TreeNode[], closed: ReadonlySet<string>): TreeRow[] {
  const rows: TreeRow[] = [];
  const walk = (level: readonly TreeNode[], depth: number, parent: number) => {
    for (const node of level) {
      const index = rows.length;
      rows.push({ node, depth, parent });
      if (node.type === 'folder' && !closed.has(node.path)) walk(node.children ?? [], depth + 1, index);
    }
  };
  walk(tree, 0, -1);
  return rows;
}
