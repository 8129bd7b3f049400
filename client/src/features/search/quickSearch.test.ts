import {
  buildSearchIndex,
  buildSearchQuery,
  locateMatch,
  normalizeSearchText,
  NO_PREVIEW_TEXT,
  QUICK_SEARCH_LIMIT,
  scoreDocument,
  searchDocuments,
  searchSnippet,
  splitSnippet,
  toSearchEntry,
  type SearchableFile,
} from './quickSearch';
import { markdownEntry } from '../../test/markdownEntries';

const file = (path: string, content = ''): SearchableFile => markdownEntry(path, content);

const normal = { exact: false, caseSensitive: false };
const exact = { exact: true, caseSensitive: false };

describe('search entries and normalising', () => {
  test.each([
    ['docs/Guide.MD', 'Guide', 'docs'],
    ['README.md', 'README', 'Project root'],
    ['notes.markdown', 'notes.markdown', 'Project root'],
  ])('%s has the title %s in %s', (path, title, location) => {
    expect(toSearchEntry(file(path))).toMatchObject({ title, locationLabel: location });
  });

  test.each([
    ['Docs/API-Guide.md', false, 'docs api guide md'],
    ['a_b (c) [d] {e} <f> g:h; i, j! k? l\\m+n=o|p"q`r*s#t', false, 'a b c d e f g h i j k l m n o p q r s t'],
    ["  Don't  Panic ", true, "Don't Panic"],
  ])('normalizeSearchText(%j, %s) is %j', (text, caseSensitive, expected) => {
    expect(normalizeSearchText(text, caseSensitive)).toBe(expected);
  });
});

describe('buildSearchQuery', () => {
  test.each([
    ['api guide', normal, ['api', 'guide'], 'guide|api'],
    ['a-b a  ab', normal, ['a', 'b', 'ab'], 'ab|a|b'],
    ['Set   Up', exact, ['Set Up'], '(?<![\\p{L}\\p{N}_])Set\\s+Up(?![\\p{L}\\p{N}_])'],
    ['a.b?', exact, ['a.b?'], '(?<![\\p{L}\\p{N}_])a\\.b\\?(?![\\p{L}\\p{N}_])'],
  ])('%j %o gives the terms %j and the pattern %s', (text, options, terms, source) => {
    const query = buildSearchQuery(text, options);
    expect(query?.terms).toEqual(terms);
    expect(query?.regex.source).toBe(source);
  });

  test.each([
    ['', normal],
    ['   ', exact],
    ['#!?.-', normal],
  ])('%j gives no query', (text, options) => {
    expect(buildSearchQuery(text, options)).toBeNull();
  });

  test.each([
    [false, 'giu'],
    [true, 'gu'],
  ])('match case %s uses the flags %s', (caseSensitive, flags) => {
    expect(buildSearchQuery('x', { exact: true, caseSensitive })?.regex.flags).toBe(flags);
  });
});

describe('scoreDocument', () => {
  const score = (path: string, content: string, text: string, options = normal) =>
    scoreDocument(toSearchEntry(file(path, content)), buildSearchQuery(text, options));

  test.each([
    // title starts with api 120 + contains guide 80; path contains both 44 + 44; phrase in path 60
    ['docs/api-guide.md', '', 'api guide', 348],
    // title equal 160 (not also 120 and 80), path starts 72, phrase starts path 120
    ['setup.md', '', 'setup', 160 + 72 + 120],
    // path "guide setup md": term contained 44, dir "guide" 18, title equal 160, phrase in path 60
    ['guide/setup.md', '', 'setup', 160 + 44 + 60],
    ['guide/intro.md', 'run the setup first', 'setup', 28 + 90],
    ['guide/intro.md', 'Nothing here', 'setup', 0],
    ['a.md', 'Install then Run', 'install run', 28 + 28],
  ])('%s with %j for %j scores %d', (path, content, text, expected) => {
    expect(score(path, content, text)).toBe(expected);
  });

  test('matching case leaves out other cases', () => {
    const caseSensitive = { exact: false, caseSensitive: true };
    expect(score('a.md', 'Foo bar', 'foo', caseSensitive)).toBe(0);
    expect(score('a.md', 'Foo bar', 'Foo', caseSensitive)).toBe(28 + 90);
  });

  test('a null query scores 1', () => {
    expect(scoreDocument(toSearchEntry(file('a.md')), null)).toBe(1);
  });

  test.each([
    ['Run setup.', 'setup', 91],
    ['Run (setup) now', 'setup', 91],
    ['All setups done', 'setup', 0],
    ['call setup_x', 'setup', 0],
    ['set\nup the tool', 'set up', 91],
    ['setup setup setup', 'setup', 93],
    ['setup '.repeat(25), 'setup', 110],
    // Characters that normalising keeps or folding changes must not hide a match.
    ['cost: $setup', 'setup', 91],
    ['the \u017fetup', 'setup', 91],
    ['a \u212Aey', 'key', 91],
    ['café setup', 'café setup', 91],
    ['call .net now', '.net', 91],
  ])('exact mode in %j for %j scores %d', (content, text, expected) => {
    expect(score('notes/a.md', content, text, exact)).toBe(expected);
  });

  test('exact mode scores the title and the path', () => {
    expect(score('guide/setup.md', '', 'setup', exact)).toBe(160 + 100);
    expect(score('setup/a.md', '', 'setup', exact)).toBe(100);
  });
});

describe('searchSnippet', () => {
  const long = `${'a '.repeat(50)}needle ${'b '.repeat(80)}`;

  test.each([
    ['', 'x', NO_PREVIEW_TEXT],
    ['  \n\t ', null, NO_PREVIEW_TEXT],
    ['one\n\n two   three', null, 'one two three'],
    ['x'.repeat(200), null, 'x'.repeat(160)],
    ['short text with needle inside', 'needle', 'short text with needle inside'],
    [long, 'needle', `...${long.trim().slice(40, 40 + 60 + 6 + 100)}...`],
    ['Needle at the start', 'needle', 'Needle at the start'],
    ['no match here at all', 'zebra', 'no match here at all'],
  ])('of %j for %j', (content, text, expected) => {
    const query = text === null ? null : buildSearchQuery(text, normal);
    expect(searchSnippet(content, query)).toBe(expected);
  });

  test('falls back to the first term when the phrase is not in the text', () => {
    const content = `${'z '.repeat(40)}guide then api`;
    expect(searchSnippet(content, buildSearchQuery('api guide', normal))).toBe(`...${content.slice(20)}`);
  });

  test('positions are taken in the text itself, also where case folding changes length', () => {
    const content = `${'İ'.repeat(70)} needle`;
    expect(searchSnippet(content, buildSearchQuery('needle', normal))).toBe(`...${'İ'.repeat(59)} needle`);
  });

  test('exact mode uses the whole-word pattern', () => {
    const snippet = searchSnippet('setups first, then setup.', buildSearchQuery('setup', exact));
    expect(splitSnippet(snippet, buildSearchQuery('setup', exact))).toEqual([
      { text: 'setups first, then ', match: false },
      { text: 'setup', match: true },
      { text: '.', match: false },
    ]);
  });
});

describe('exact matching without the look-behind', () => {
  // What the marked pieces show must be exactly what the pattern itself finds.
  test.each([
    ['aa', 'baaa aa aab aa'],
    ['set up', 'setup set  up _set up set\tup-x'],
    ['x', '\u{1F600}x x\u0301 éx \u017fx 1x x'],
    ['\u{1F600}', 'a\u{1F600} \u{1F600}\u{1F600} \u{1F600}'],
    ['Ab', 'ab AB aB_ab (ab)'],
    ['k', '\u212Ak k\u212A k'],
  ])('%j in %j', (phrase, text) => {
    for (const caseSensitive of [false, true]) {
      const query = buildSearchQuery(phrase, { exact: true, caseSensitive })!;
      const expected = [...text.matchAll(query.regex)].map((match) => [match.index, match[0]]);
      const pieces = splitSnippet(text, query);
      let at = 0;
      const found: [number, string][] = [];
      for (const piece of pieces) {
        if (piece.match) found.push([at, piece.text]);
        at += piece.text.length;
      }
      expect(found).toEqual(expected);
    }
  });
});

describe('locateMatch', () => {
  test.each([
    ['Foo and later foo', 'foo', { exact: false, caseSensitive: true }, { query: 'foo', occurrence: 1 }],
    ['Foo and later foo', 'foo', normal, { query: 'Foo', occurrence: 0 }],
    ['a b\n  c and a b c', 'a b c', normal, { query: 'a b c', occurrence: 0 }],
    ['set\nup and set up', 'set up', exact, { query: 'set up', occurrence: 0 }],
    // Lower-casing "İ" gives two code units: a position found in lower-cased text would be off.
    ['İstanbul and istanbul', 'istanbul', normal, { query: 'istanbul', occurrence: 0 }],
    ['nothing', 'zebra', normal, null],
    ['', 'a', normal, null],
  ])('in %j for %j %o', (content, text, options, expected) => {
    expect(locateMatch(content, buildSearchQuery(text, options), text)).toEqual(expected);
  });
});

describe('searchDocuments', () => {
  test('ranks by score, then path, and builds snippets only for what it returns', () => {
    const files = [
      file('b.md', 'mentions setup once'),
      file('a.md', 'mentions setup once'),
      file('setup.md', 'the setup page'),
      file('other.md', 'nothing'),
    ];
    const results = searchDocuments(buildSearchIndex(files), buildSearchQuery('setup', normal));
    expect(results.map((result) => result.path)).toEqual(['setup.md', 'a.md', 'b.md']);
    expect(results[0].matchSnippet).toBe('the setup page');
  });

  test('without a query lists all documents by path', () => {
    const index = buildSearchIndex([file('c.md', 'x'), file('a.md', ''), file('B.md', 'y')]);
    expect(searchDocuments(index, null).map((result) => [result.path, result.matchSnippet])).toEqual([
      ['a.md', NO_PREVIEW_TEXT],
      ['B.md', 'y'],
      ['c.md', 'x'],
    ]);
  });

  test(`stops at ${QUICK_SEARCH_LIMIT} results`, () => {
    const files = Array.from({ length: 250 }, (_, n) => file(`doc-${n}.md`, 'common word'));
    const index = buildSearchIndex(files);
    expect(searchDocuments(index, buildSearchQuery('common', normal))).toHaveLength(100);
    expect(searchDocuments(index, null)).toHaveLength(100);
  });

  test('a refreshed list keeps the prepared entries of unchanged files', () => {
    const first = buildSearchIndex([file('a.md', 'alpha'), file('b.md', 'beta')]);
    const second = buildSearchIndex([file('a.md', 'alpha'), file('b.md', 'gamma')], first);
    expect(second.prepared[0]).toBe(first.prepared[0]);
    expect(second.prepared[1]).not.toBe(first.prepared[1]);
    const query = buildSearchQuery('gamma', normal);
    expect(searchDocuments(second, query).map((result) => result.path)).toEqual(['b.md']);
  });
});
