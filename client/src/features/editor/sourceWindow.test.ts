import {
  countLines,
  editBetween,
  lineAt,
  lineStart,
  totalLines,
  wholeText,
  windowAround,
  windowForSelection,
  WINDOW_MARGIN_LINES,
  WINDOW_SELECTION_CHARS,
} from './sourceWindow';

const numbered = (lines: number, end = '') => Array.from({ length: lines }, (_, i) => `line ${i}`).join('\n') + end;

describe('lines', () => {
  test.each([
    ['', 1, [0]],
    ['a', 1, [0]],
    ['a\n', 2, [0, 2]],
    ['a\n\nbc\n', 4, [0, 2, 3, 6]],
  ])('%j has %i lines starting at %j', (text, lines, starts) => {
    expect(countLines(text)).toBe(lines);
    expect(Array.from({ length: lines }, (_, line) => lineStart(text, line))).toEqual(starts);
    starts.forEach((start, line) => expect(lineAt(text, start)).toBe(line));
    expect(lineStart(text, lines + 3)).toBe(text.length);
  });
});

describe('windowAround', () => {
  const text = numbered(2000, '\n');
  test.each([
    ['the start', 0, 30],
    ['the middle', 1000, 1030],
    ['the end', 1990, 2000],
    ['past the end', 5000, 5000],
  ])('at %s it holds whole lines around the ones asked for and keeps the rest', (_, first, last) => {
    const window = windowAround(text, first, last);
    expect(wholeText(window)).toBe(text);
    expect(window.before === '' || window.before.endsWith('\n')).toBe(true);
    expect(window.after === '' || window.after.startsWith('\n')).toBe(true);
    expect(window.startLine).toBe(countLines(window.before) - 1);
    expect(window.linesAfter).toBe(window.after === '' ? 0 : countLines(window.after) - 1);
    expect(totalLines(window)).toBe(2001);
    expect(window.startLine).toBe(Math.max(0, Math.min(first, 2000) - WINDOW_MARGIN_LINES));
    const lines = window.text.split('\n');
    if (first < 2000) expect(lines).toContain(`line ${first}`);
    expect(lines.length).toBeLessThanOrEqual(last - first + 1 + 2 * WINDOW_MARGIN_LINES);
  });

  test('a short text is one window', () => {
    const window = windowAround('# Title\n\nText', 0, 10);
    expect(window).toEqual({ before: '', text: '# Title\n\nText', after: '', startLine: 0, linesAfter: 0 });
  });

  test('a selection short enough stays whole; a longer one keeps the caret end', () => {
    const long = numbered(40000);
    const start = lineStart(long, 100);
    const end = lineStart(long, 900);
    const both = windowForSelection(long, { start, end, focus: end });
    expect(both.before.length).toBeLessThanOrEqual(start);
    expect(both.before.length + both.text.length).toBeGreaterThanOrEqual(end);
    const far = lineStart(long, 39000);
    expect(far - start).toBeGreaterThan(WINDOW_SELECTION_CHARS);
    const caretOnly = windowForSelection(long, { start, end: far, focus: far });
    expect(caretOnly.startLine).toBe(39000 - WINDOW_MARGIN_LINES);
  });
});

describe('editBetween', () => {
  test.each([
    ['typing at the end', 'abc', 'abcd', 4, { at: 3, removed: '', inserted: 'd' }],
    ['a repeated letter goes where the caret is', 'aa', 'aaa', 1, { at: 0, removed: '', inserted: 'a' }],
    ['a deletion', 'abcd', 'abd', 2, { at: 2, removed: 'c', inserted: '' }],
    ['a replaced selection', 'one two three', 'one 2 three', 5, { at: 4, removed: 'two', inserted: '2' }],
    ['a pasted line', 'a\nb', 'a\nx\ny\nb', 6, { at: 2, removed: '', inserted: 'x\ny\n' }],
  ])('%s', (_, previous, next, caret, edit) => {
    expect(editBetween(previous, next, caret)).toEqual(edit);
    expect(editBetween(previous, next, caret, 100)).toEqual({ ...edit, at: edit.at + 100 });
  });

  test('no change is no edit', () => {
    expect(editBetween('same', 'same', 2)).toBeNull();
  });
});
