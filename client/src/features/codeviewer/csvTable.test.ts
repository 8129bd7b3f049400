import { describe, expect, it, test } from 'vitest';
import {
  compareTableCells,
  defaultColumnWidths,
  isNumericColumn,
  isTableFile,
  parseDelimited,
  parseTableNumber,
  queryOccurrences,
  sniffDelimiter,
  sortTableRows,
  type TableRow,
} from './csvTable';

describe('sniffDelimiter', () => {
  test.each([
    ['a .tsv name wins over commas', 'a,b,c\n1,2,3', 'data.TSV', '\t'],
    ['semicolons', 'a;b;c\n1;2;3\n4;5;6', 'x.csv', ';'],
    ['no candidate in the first line', 'abc\n1,2', 'x.csv', ','],
    ['empty content', '', 'x.csv', ','],
    ['commas inside quotes do not count', '"a,b";c;d\n"1,2";3;4', 'x.csv', ';'],
    ['pipes', 'a|b\n1|2', 'x.csv', '|'],
    ['tabs in a .csv', 'a\tb\tc\n1\t2\t3', 'x.csv', '\t'],
    ['a consistent count beats a larger first count', 'a,b,c;d\n1;2\n3;4\n5;6', 'x.csv', ';'],
    ['blank lines are skipped', '\n\n  \na;b\n1;2', 'x.csv', ';'],
    ['a tie keeps the earlier candidate', 'a,b;c\n1,2;3', 'x.csv', ','],
  ])('%s', (_name, content, fileName, expected) => {
    expect(sniffDelimiter(content, fileName)).toBe(expected);
  });
});

describe('parseDelimited', () => {
  test.each([
    [
      'plain rows',
      'a,b\n1,2',
      [
        ['a', 'b'],
        ['1', '2'],
      ],
    ],
    [
      'a final line break adds no row',
      'a,b\n1,2\n',
      [
        ['a', 'b'],
        ['1', '2'],
      ],
    ],
    ['a blank line inside gives one empty cell', 'a\n\nb', [['a'], [''], ['b']]],
    [
      'CRLF counts as one line end',
      'a,b\r\n1,2\r\n',
      [
        ['a', 'b'],
        ['1', '2'],
      ],
    ],
    ['a lone CR ends a line', 'a\rb', [['a'], ['b']]],
    ['doubled quotes stand for one', '"say ""hi""",x', [['say "hi"', 'x']]],
    [
      'quoted delimiter and line breaks',
      '"a,b\nc",d\n1,2',
      [
        ['a,b\nc', 'd'],
        ['1', '2'],
      ],
    ],
    ['a quote inside a begun field is kept', 'ab"c,d', [['ab"c', 'd']]],
    ['a byte-order mark is dropped', '\uFEFFa,b', [['a', 'b']]],
    ['an unbalanced quote swallows the rest', 'a,"b\nc,d', [['a', 'b\nc,d']]],
    ['empty trailing fields', 'a,,\n', [['a', '', '']]],
    ['tab delimiter', 'a\tb,c', [['a', 'b,c']]],
    ['empty text', '', []],
  ])('%s', (_name, text, expected) => {
    expect(parseDelimited(text, text.includes('\t') ? '\t' : ',')).toEqual(expected);
  });
});

describe('numbers', () => {
  test.each([
    ['1,234.5', 1234.5],
    ['-3e2', -300],
    ['45%', 45],
    ['.5', 0.5],
    [' 42 ', 42],
    ['+7', 7],
    ['1,23', null],
    ['12 kg', null],
    ['0x1F', null],
    ['%', null],
    ['', null],
    ['-', null],
  ])('parseTableNumber(%j) is %j', (text, expected) => {
    expect(parseTableNumber(text)).toBe(expected);
  });

  test.each([
    ['9 numbers and 1 word', [...Array(9).fill('1'), 'word'], true],
    ['8 numbers and 2 words', [...Array(8).fill('1'), 'a', 'b'], false],
    ['blanks do not count', ['1', '', '  ', '2'], true],
    ['only blanks', ['', ' '], false],
  ])('a column of %s is numeric: %j', (_name, cells, expected) => {
    expect(
      isNumericColumn(
        cells.map((cell) => [cell]),
        0,
      ),
    ).toBe(expected);
  });
});

const rows = (cells: string[]): TableRow[] => cells.map((cell, index) => ({ cells: [cell], number: index + 1 }));
const order = (sorted: TableRow[]) => sorted.map((row) => `${row.cells[0]}#${row.number}`);

describe('sorting', () => {
  test.each([
    [
      'numbers ascending, blanks last',
      ['10', '', '2', '1,000', '2'],
      false,
      true,
      ['2#3', '2#5', '10#1', '1,000#4', '#2'],
    ],
    [
      'numbers descending, blanks still last',
      ['10', '', '2', '1,000', ' '],
      true,
      true,
      ['1,000#4', '10#1', '2#3', '#2', ' #5'],
    ],
    ['mixed: numbers among words compare as text', ['b', '10', 'A', '9'], false, false, ['9#4', '10#2', 'A#3', 'b#1']],
    ['text with numeric collation', ['file10', 'file2', 'File1'], false, false, ['File1#3', 'file2#2', 'file10#1']],
    ['accents and case are equal, file order breaks ties', ['é', 'E', 'e'], false, false, ['é#1', 'E#2', 'e#3']],
    ['a numeric column with a word', ['5', 'n/a', '3'], false, true, ['3#3', '5#1', 'n/a#2']],
  ])('%s', (_name, cells, descending, numeric, expected) => {
    expect(order(sortTableRows(rows(cells), 0, descending, numeric))).toEqual(expected);
  });

  test.each([
    ['2', '10', true, -1],
    ['2', '10', false, -1],
    ['b', 'A', false, 1],
    ['x', '3', true, 1],
  ])('compareTableCells(%j, %j, %j) has sign %j', (a, b, numeric, sign) => {
    expect(Math.sign(compareTableCells(a, b, numeric))).toBe(sign);
  });
});

describe('table helpers', () => {
  it('recognises table files in any case', () => {
    expect([isTableFile('a.CSV'), isTableFile('b.tsv'), isTableFile('c.csv.txt')]).toEqual([true, true, false]);
  });

  it('sizes columns from the header and the first rows, within limits', () => {
    const widths = defaultColumnWidths(['id', 'a long header'], [['1', 'x'.repeat(200)]], 3);
    expect(widths).toEqual([64, 360, 64]);
    expect(defaultColumnWidths(['name'], [['abcdefghijkl']], 1)).toEqual([Math.round(12 * 7.4 + 24)]);
  });

  it('finds query occurrences without overlap and without shifting after İ', () => {
    expect(queryOccurrences('Crab', 'ab')).toEqual([[2, 4]]);
    expect(queryOccurrences('aaaa', 'aa')).toEqual([
      [0, 2],
      [2, 4],
    ]);
    expect(queryOccurrences('İİ abc', 'abc')).toEqual([[3, 6]]);
  });
});
