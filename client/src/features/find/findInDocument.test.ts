import { findLineMatches, normalizeFindQuery } from './findInDocument';

describe('findLineMatches', () => {
  test.each([
    ['', 'a', []],
    ['abc', '   ', []],
    [
      'one\r\ntwo Two\nthree',
      'two',
      [
        { key: '2-0-3', lineNumber: 2, start: 0, end: 3, matchText: 'two', snippet: 'two Two' },
        { key: '2-4-7', lineNumber: 2, start: 4, end: 7, matchText: 'Two', snippet: 'two Two' },
      ],
    ],
    ['a (b) a.b', 'a.b', [{ key: '1-6-9', lineNumber: 1, start: 6, end: 9, matchText: 'a.b', snippet: 'a (b) a.b' }]],
    ['set   up', '  set   up ', []],
  ])('in %j for %j', (text, query, expected) => {
    expect(findLineMatches(text, query)).toEqual(expected);
  });

  test('snippets keep 44 characters either side and say where they were cut', () => {
    const line = `${'x'.repeat(50)} hit ${'y'.repeat(50)}`;
    const [match] = findLineMatches(line, 'hit');
    expect(match.snippet).toBe(`...${line.slice(7, 54 + 44)}...`);
  });

  test('stops at the limit across lines', () => {
    const text = Array.from({ length: 35 }, () => 'word word').join('\n');
    const matches = findLineMatches(text, 'word');
    expect(matches).toHaveLength(60);
    expect(matches[59].lineNumber).toBe(30);
    expect(findLineMatches(text, 'word', 3)).toHaveLength(3);
  });

  test('offsets stay in the line where case folding changes a length', () => {
    expect(findLineMatches('İİ foo', 'FOO')[0]).toMatchObject({ start: 3, end: 6, matchText: 'foo' });
  });

  test('normalizeFindQuery collapses white space', () => {
    expect(normalizeFindQuery('  a \n\t b ')).toBe('a b');
  });
});
