import { describe, expect, it } from 'vitest';
import { findLineMatches } from '../find/findInDocument';
import { maskFrontMatter, parseFrontMatter } from './frontMatter';
import { extractHeadings } from './headings/headings';

const entries = (text: string) => parseFrontMatter(text)?.entries.map(({ key, value }) => [key, value]) ?? null;

describe('parseFrontMatter', () => {
  it.each<[string, string, string[][] | null]>([
    [
      'a block at the very start',
      '---\ntitle: Guide\nms.date: 01/02/2024\n---\n# Body\n',
      [
        ['title', 'Guide'],
        ['ms.date', '01/02/2024'],
      ],
    ],
    ['"..." as the closing line', '---\ntitle: Guide\n...\nText\n', [['title', 'Guide']]],
    ['Windows line ends', '---\r\ntitle: Guide\r\n---\r\nText\r\n', [['title', 'Guide']]],
    ['a byte order mark before it', '\uFEFF---\ntitle: Guide\n---\n', [['title', 'Guide']]],
    ['the whole text, without a final line break', '---\ntitle: Guide\n---', [['title', 'Guide']]],
    [
      'quoted values and keys, comments and blank lines',
      '---\n# made by hand\n"my key": "a: b"\n\nsingle: \'it\'\'s\'\n---\n',
      [
        ['my key', 'a: b'],
        ['single', "it's"],
      ],
    ],
    [
      'lists and nested maps as continuation lines',
      '---\ntags:\n  - one\n  - two\nauthors:\n- Ann\nnav:\n  order: 2\n---\n',
      [
        ['tags', 'one\ntwo'],
        ['authors', 'Ann'],
        ['nav', 'order: 2'],
      ],
    ],
    [
      'a block scalar',
      '---\ndescription: |\n  First line.\n  Second line.\n---\n',
      [['description', 'First line.\nSecond line.']],
    ],
    ['an empty value', '---\ndraft:\n---\n', [['draft', '']]],
    ['unterminated: plain Markdown', '---\ntitle: Guide\n\n# Body\n', null],
    ['not at the very start', '\n---\ntitle: Guide\n---\n', null],
    ['not at the very start (text before)', 'Intro\n\n---\ntitle: Guide\n---\n', null],
    ['an indented opening line', ' ---\ntitle: Guide\n---\n', null],
    ['an opening line with more dashes', '----\ntitle: Guide\n----\n', null],
    ['an empty block: two rules', '---\n---\nText\n', null],
    ['only comments', '---\n# Title\n---\n', null],
    ['a rule and a setext heading: no mapping', '---\nSome words here\n---\n', null],
    ['a line that is no key', '---\ntitle: Guide\nJust a sentence\n---\n', null],
  ])('%s', (_, text, expected) => {
    expect(entries(text)).toEqual(expected);
  });
});

describe('maskFrontMatter', () => {
  it.each([
    ['---\ntitle: Guide\n---\n# Body\n', '\n\n\n# Body\n'],
    ['---\r\ntitle: Guide\r\n...\r\n# Body\r\n', '\n\n\n# Body\r\n'],
    ['---\ntitle: Guide\n---', '\n\n'],
  ])('empties the block and keeps its lines: %j', (text, masked) => {
    expect(maskFrontMatter(text)).toBe(masked);
    expect(maskFrontMatter(text).split(/\r?\n/)).toHaveLength(text.split(/\r?\n/).length);
  });

  it('returns a text without front matter as it is', () => {
    const text = 'Intro\n\n---\n\ntitle: x\n---\n';
    expect(maskFrontMatter(text)).toBe(text);
  });
});

describe('front matter in the document map and find', () => {
  const text = '---\ntitle: Install guide\nauthor: Ann\n---\n# Install\n\nThe guide.\n\n---\n\nSection\n---\n';

  it('gives no heading; a "---" later in the text is as before', () => {
    expect(extractHeadings(text).map(({ text: heading, line }) => [heading, line])).toEqual([
      ['Install', 5],
      ['Section', 11],
    ]);
  });

  it('is not found by find, the text after it is, on its own line numbers', () => {
    expect(findLineMatches(text, 'guide').map((match) => match.lineNumber)).toEqual([7]);
    expect(findLineMatches(text, 'Ann')).toEqual([]);
  });
});
