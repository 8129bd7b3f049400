import { describe, expect, test } from 'vitest';
import { buildHeadingTree } from './headingMap';
import { cleanHeadingText, extractHeadings, slugify, type HeadingNode } from './headings';

test.each([
  ['Setup & Install', 'setup-and-install'],
  ['Café Déjà', 'cafe-deja'],
  ['日本語の見出し', 'section'],
  ['Step 1: Build!', 'step-1-build'],
  ['[Guide](guide.md) for `init`', 'guide-for-init'],
  ['![logo](a.png) **Bold** <em>tag</em>', 'logo-bold-tag'],
  ['  -- Straße   Øl --  ', 'straße-øl'],
  ['ﬁle', 'file'],
])('slugify(%j) is %j', (text, expected) => {
  expect(slugify(text)).toBe(expected);
});

test('cleanHeadingText drops link, image, emphasis and tag syntax', () => {
  expect(cleanHeadingText('[Guide](guide.md) for   `init` ~~x~~ <b>y</b>')).toBe('Guide for init x y');
});

describe('extractHeadings', () => {
  const pick = (markdown: string) => extractHeadings(markdown).map(({ id, level, line }) => [id, level, line]);

  test.each([
    [
      'repeats share one count across levels',
      '# Intro\n## Intro\n### Intro',
      [
        ['intro', 1, 1],
        ['intro-2', 2, 2],
        ['intro-3', 3, 3],
      ],
    ],
    ['a level-5 heading is not listed and uses no slug', '##### Setup\n## Setup', [['setup', 2, 2]]],
    ['a heading inside a fence is no heading', '```\n# Not\n```\n# Yes', [['yes', 1, 4]]],
    ['"~~~" closes a block opened by backticks', '```js\n# a\n~~~\n# b', [['b', 1, 4]]],
    ['setext level 1 at the text line', 'Title\n===\ntext', [['title', 1, 1]]],
    ['setext level 2', 'Sub\n---  ', [['sub', 2, 1]]],
    ['two "-" make no heading', 'Title\n--', []],
    ['closing "#" characters are dropped', '## Closing ##  ', [['closing', 2, 1]]],
    ['"#" without a space is no heading', '#hashtag\n    # four spaces', []],
    [
      'up to three spaces or tabs before "#"',
      '   # Three\n\t# Tab\n \t # Mixed',
      [
        ['three', 1, 1],
        ['tab', 1, 2],
        ['mixed', 1, 3],
      ],
    ],
    ['an indented underline', 'Title\n  ===', [['title', 1, 1]]],
    [
      'CRLF line ends',
      '# A\r\n\r\n# B',
      [
        ['a', 1, 1],
        ['b', 1, 3],
      ],
    ],
    ['an empty cleaned text is skipped', '# **\n# x', [['x', 1, 2]]],
  ])('%s', (_name, markdown, expected) => {
    expect(pick(markdown)).toEqual(expected);
  });

  test('keeps the cleaned text and honours a deeper depth', () => {
    expect(extractHeadings('###### [Deep](d.md) one', 6)).toEqual([
      { id: 'deep-one', text: 'Deep one', level: 6, line: 1 },
    ]);
    expect(extractHeadings('')).toEqual([]);
  });
});

function ids(nodes: HeadingNode[]): unknown[] {
  return nodes.map((node) => (node.children.length ? { [node.id]: ids(node.children) } : node.id));
}

test.each([
  ['h1, h3, h2 nest both under the h1', '# A\n### B\n## C', [{ a: ['b', 'c'] }]],
  ['siblings and a new root', '# A\n## B\n## C\n# D', [{ a: ['b', 'c'] }, 'd']],
  ['a deeper first heading stays at the root', '### A\n# B\n## C', ['a', { b: ['c'] }]],
])('buildHeadingTree: %s', (_name, markdown, expected) => {
  expect(ids(buildHeadingTree(extractHeadings(markdown)))).toEqual(expected);
});
