import type { MarkdownFileEntry } from '../../../shared/documents/markdownFiles';

export interface TreeNode {
  name: string;
  /** A folder's joined segments up to and including it; a file's full path. */
  path: string;
  type: 'folder' | 'file';
  children?: TreeNode[];
}

// The default collation of the web view, as localeCompare without arguments, made once: a large
// project sorts tens of thousands of names.
let collator: Intl.Collator | null = null;

// Folders first, then files, each by the web view's default collation; every level below too.
export function sortTreeLevel(level: TreeNode[]): TreeNode[] {
  collator ??= new Intl.Collator();
  const { compare } = collator;
  for (const node of level) {
    if (node.children) sortTreeLevel(node.children);
  }
  return level.sort((a, b) => {
    if (a.type !== b.type) return a.type === 'folder' ? -1 : 1;
    return compare(a.name, b.name);
  });
}

export function buildFileTree(entries: readonly Pick<MarkdownFileEntry, 'path'>[]): TreeNode[] {
  const root: TreeNode[] = [];
  // Each folder by its path, so that a wide folder is not searched once per document.
  const folders = new Map<string, TreeNode>();
  for (const entry of entries) {
    const segments = entry.path.split('/');
    let level = root;
    let folderPath = '';
    for (let i = 0; i < segments.length - 1; i += 1) {
      const name = segments[i];
      folderPath = i === 0 ? name : `${folderPath}/${name}`;
      let folder = folders.get(folderPath);
      if (!folder) {
        folder = { name, path: folderPath, type: 'folder', children: [] };
        folders.set(folderPath, folder);
        level.push(folder);
      }
      level = folder.children!;
    }
    level.push({ name: segments[segments.length - 1], path: entry.path, type: 'file' });
  }
  return sortTreeLevel(root);
}
