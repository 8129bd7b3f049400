import type { MarkdownFileEntry } from '../shared/documents/markdownFiles';

// A listing entry as list_markdown_files answers it, built from its project-relative path.
export function markdownEntry(
  path: string,
  content = '',
  extra: Partial<MarkdownFileEntry> = {},
): MarkdownFileEntry & { content: string } {
  const slash = path.lastIndexOf('/');
  return {
    path,
    name: path.slice(slash + 1),
    dir: slash < 0 ? '.' : path.slice(0, slash),
    size: content.length,
    lastModified: '2025-03-05T10:00:00.000Z',
    content,
    ...extra,
  };
}
