import { buildSearchIndex, buildSearchQuery, locateMatch, searchDocuments, type SearchOptions } from './quickSearch';
import { CASE_FILES, SEARCH_CASES, TYPED_TEXTS } from './quickSearchCases';
import { QuickSearchEngine } from './quickSearchEngine';

// What the plain scan over the list gives: the reference for every other implementation.
function scanned(text: string, options: SearchOptions) {
  return searchDocuments(buildSearchIndex(CASE_FILES), buildSearchQuery(text, options));
}

const shown = (results: { path: string; matchSnippet: string }[]) =>
  results.map(({ path, matchSnippet }) => ({ path, matchSnippet }));

const contentOf = (path: string) => CASE_FILES.find((file) => file.path === path)?.content ?? '';

describe.each([
  [
    'the scan over the list',
    () => ({
      search: (text: string, options: SearchOptions) => scanned(text, options),
      locate: (path: string, text: string, options: SearchOptions) =>
        locateMatch(contentOf(path), buildSearchQuery(text, options), text),
    }),
  ],
  [
    'the indexed engine',
    () => {
      const engine = new QuickSearchEngine();
      engine.setFiles(CASE_FILES);
      return {
        search: (text: string, options: SearchOptions) => engine.search(text, options),
        locate: (path: string, text: string, options: SearchOptions) => engine.locate(path, text, options),
      };
    },
  ],
])('the quick-search case table against %s', (_name, make) => {
  test.each(SEARCH_CASES)('$text $options', ({ text, options, results: expected }) => {
    const { search, locate } = make();
    expect(shown(search(text, options))).toEqual(shown(expected));
    for (const { path, location } of expected) expect(locate(path, text, options), path).toEqual(location);
  });
});

describe('the indexed engine while typing', () => {
  test.each(TYPED_TEXTS)('every prefix of $text $options gives what the scan gives', ({ text, options }) => {
    const engine = new QuickSearchEngine();
    engine.setFiles(CASE_FILES);
    for (let length = 1; length <= text.length; length += 1) {
      const prefix = text.slice(0, length);
      expect(shown(engine.search(prefix, options)), prefix).toEqual(shown(scanned(prefix, options)));
    }
    // Deleting back and switching the mode keeps it right too.
    for (let length = text.length; length > 0; length -= 1) {
      const prefix = text.slice(0, length);
      const other = { ...options, exact: !options.exact };
      expect(shown(engine.search(prefix, other)), prefix).toEqual(shown(scanned(prefix, other)));
    }
  });

  test('a changed list forgets what the old texts held', () => {
    const engine = new QuickSearchEngine();
    engine.setFiles(CASE_FILES);
    expect(engine.search('zebra', { exact: false, caseSensitive: false })).toEqual([]);
    engine.setFiles([...CASE_FILES.slice(1), { ...CASE_FILES[0], content: 'a zebra now' }]);
    expect(engine.search('zebr', { exact: false, caseSensitive: false }).map((result) => result.path)).toEqual([
      'README.md',
    ]);
    expect(engine.locate('README.md', 'zebra', { exact: false, caseSensitive: false })).toEqual({
      query: 'zebra',
      occurrence: 0,
    });
  });
});
