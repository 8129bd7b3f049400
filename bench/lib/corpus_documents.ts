// A corpus's Markdown documents as the listing gives them, with their texts, for the benchmarks
// that run the web UI's search in Node.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import type { SearchableFile } from '../../client/src/features/search/quickSearch';

const SKIPPED = new Set([
  '.git',
  '.tmp',
  'Pods',
  'dist',
  'build',
  '.idea',
  '.cache',
  '.gradle',
  '.vscode',
  '__pycache__',
  'node_modules',
]);

export function listDocuments(root: string): SearchableFile[] {
  const files: SearchableFile[] = [];
  const walk = (folder: string) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const full = join(folder, entry.name);
      if (entry.isDirectory()) {
        if (!SKIPPED.has(entry.name)) walk(full);
      } else if (entry.isFile() && entry.name.endsWith('.md')) {
        const path = relative(root, full).split('\\').join('/');
        const slash = path.lastIndexOf('/');
        const stat = statSync(full);
        files.push({
          path,
          name: entry.name,
          dir: slash < 0 ? '.' : path.slice(0, slash),
          size: stat.size,
          lastModified: stat.mtime.toISOString(),
          content: readFileSync(full, 'utf8'),
        });
      }
    }
  };
  walk(root);
  return files;
}
