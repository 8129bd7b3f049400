import type { MarkdownFileEntry } from './markdownFiles';

export interface TreeNode {
  name: string;
  /** A folder's joined segments up to and including it; a file's full path. */
  path: string;
  type: 'folder' | 'file';
  children?: TreeNode[];
}

// Folders first, then files, each by the web view's default collation; every level below too.
export function sortTreeLevel(level: TreeNode[]): TreeNode[] {
  for (const node of level) {
    if (node.children) sortTreeLevel(node.children);
  }
  return level.sort((a, b) => {
    if (a.type !== b.type) return a.type === 'folder' ? -1 : 1;
    return a.name.localeCompare(b.name);
  });
}

export function buildFileTree(entries: readonly Pick<MarkdownFileEntry, 'path'>[]): TreeNode[] {
  const root: TreeNode[] = [];
  for (const entry of entries) {
    const segments = entry.path.split('/');
    let level = root;
    for (let i = 0; i < segments.length - 1; i += 1) {
      const name = segments[i];
      let folder = level.find((node) => node.type === 'folder' && node.name === name);
      if (!folder) {
        folder = { name, path: segments.slice(0, i + 1).join('/'), type: 'folder', children: [] };
        level.push(folder);
      }
      level = folder.children!;
    }
    level.push({ name: segments[segments.length - 1], path: entry.path, type: 'file' });
  }
  return sortTreeLevel(root);
}
