// The backend's quick search commands for a fake host, answered by the web UI's own scan over
// the files the test holds (the two implementations share one case table).
import { buildSearchIndex, buildSearchQuery, locateMatch, searchDocuments } from '../features/search/quickSearch';
import type { MarkdownFileEntry } from '../shared/documents/markdownFiles';
import type { CommandHandler } from './fakeHost';

export function quickSearchCommands(files: () => readonly MarkdownFileEntry[]): Record<string, CommandHandler> {
  const options = (args: Record<string, unknown>) => ({
    exact: Boolean(args.exact),
    caseSensitive: Boolean(args.caseSensitive),
  });
  return {
    quick_search: (args) => {
      const listed = files();
      const results = searchDocuments(buildSearchIndex(listed), buildSearchQuery(String(args.text), options(args)));
      return { count: listed.length, results: results.map(({ content: _content, ...hit }) => hit) };
    },
    locate_quick_search_match: (args) => {
      const file = files().find((entry) => entry.path === args.path);
      const text = String(args.text);
      return file ? locateMatch(file.content ?? '', buildSearchQuery(text, options(args)), text) : null;
    },
  };
}
