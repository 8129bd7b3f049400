import { describe, expect, it, test } from 'vitest';
import { findCodeRefs, isCodeFilePath, parseCodeRef, parseLineRanges, rangesFromHash } from './codeRefs';

describe('parseCodeRef', () => {
  test.each([
    ['src/main.py', { path: 'src/main.py', ranges: [] }],
    ['src/main.py:10', { path: 'src/main.py', ranges: [[10, 10]] }],
    ['src/main.py:L10-L20', { path: 'src/main.py', ranges: [[10, 20]] }],
    [
      'src/main.py#12,15-18',
      {
        path: 'src/main.py',
        ranges: [
          [12, 12],
          [15, 18],
        ],
      },
    ],
    ['src/main.py#L3-L5', { path: 'src/main.py', ranges: [[3, 5]] }],
    [
      'src/main.py:3 , 7-9',
      {
        path: 'src/main.py',
        ranges: [
          [3, 3],
          [7, 9],
        ],
      },
    ],
    ['  ./lib/util.ts  ', { path: './lib/util.ts', ranges: [] }],
    ['Dockerfile.dev', { path: 'Dockerfile.dev', ranges: [] }],
    ['a.b.test.tsx:4', { path: 'a.b.test.tsx', ranges: [[4, 4]] }],
  ])('%j is a reference', (text, expected) => {
    expect(parseCodeRef(text)).toEqual(expected);
  });

  test.each([
    'README.md',
    'Notes.MD',
    'logo.png',
    'archive.tar.gz',
    '2.5',
    '3.14',
    'my file.ts',
    'a,b.ts',
    'x=1.ts',
    'what?.ts',
    'src/main.py:',
    'src/main.py:abc',
    'src/main.py:10 and more',
    'file.averyveryverylongext',
    'main',
    '',
  ])('%j is not a reference', (text) => {
    expect(parseCodeRef(text)).toBeNull();
  });
});

describe('parseLineRanges', () => {
  test.each([
    ['', []],
    ['7', [[7, 7]]],
    ['L7', [[7, 7]]],
    ['20-10', [[10, 20]]],
    ['0-5', []],
    ['0', []],
    [
      '1-3, ,L5',
      [
        [1, 3],
        [5, 5],
      ],
    ],
    [
      'L2-L4,9',
      [
        [2, 4],
        [9, 9],
      ],
    ],
  ])('%j gives %j', (text, expected) => {
    expect(parseLineRanges(text)).toEqual(expected);
  });
});

describe('links and extensions', () => {
  test.each([
    ['src/main.py', true],
    ['src/data.CSV', true],
    ['guide.md', false],
    ['logo.SVG', false],
    ['diagram.drawio', false],
    ['Makefile', false],
  ])('isCodeFilePath(%j) is %j', (path, expected) => {
    expect(isCodeFilePath(path)).toBe(expected);
  });

  test.each([
    ['#L10-L20', [[10, 20]]],
    ['#3', [[3, 3]]],
    ['#usage', []],
    ['', []],
  ])('rangesFromHash(%j) gives %j', (fragment, expected) => {
    expect(rangesFromHash(fragment)).toEqual(expected);
  });
});

describe('findCodeRefs', () => {
  it('collects distinct paths in order, outside fenced blocks', () => {
    const markdown = [
      'See `src/main.py:3-5`, then `lib/util.ts` and `src/main.py` again and `src/main.py#L9`.',
      'Not code: `README.md`, `x = 1`, ``double `tick` span.ts``.',
      '```js',
      '`inside.js`',
      '~~~',
      '`still_inside.js`',
      '````',
      '`after.rs` and ``run.sh``',
      '~~~',
      '`in_tilde.go`',
      '~~~~ closes',
      '`last.c`',
    ].join('\n');
    expect(findCodeRefs(markdown)).toEqual(['src/main.py', 'lib/util.ts', 'after.rs', 'run.sh', 'last.c']);
  });

  it('finds nothing in a document without references', () => {
    expect(findCodeRefs('# Title\n\nPlain text with a [link](a.py).')).toEqual([]);
  });
});
