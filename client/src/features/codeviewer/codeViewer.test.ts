import { describe, expect, it, test } from 'vitest';
import { highlightCode } from './codeHighlight';
import {
  FIND_MATCH_LIMIT,
  HIGHLIGHT_LIMIT,
  findInLines,
  foldCase,
  formatLineRanges,
  markMatchesInHtml,
  readCodeViewerMaximized,
  splitHighlightedLines,
} from './codeViewer';

describe('findInLines', () => {
  test.each([
    [
      'aa in aaaa does not overlap',
      ['aaaa'],
      'aa',
      {},
      [
        [0, 0, 2],
        [0, 2, 4],
      ],
    ],
    [
      'whole word off finds every id',
      ['id = 1', 'valid', 'id_x'],
      'id',
      {},
      [
        [0, 0, 2],
        [1, 3, 5],
        [2, 0, 2],
      ],
    ],
    ['whole word on skips valid and id_x', ['id = 1', 'valid', 'id_x'], 'id', { wholeWord: true }, [[0, 0, 2]]],
    ['whole word treats letters of any script as word characters', ['éid id'], 'id', { wholeWord: true }, [[0, 4, 6]]],
    [
      'case folded by default',
      ['Foo foo FOO'],
      'foo',
      {},
      [
        [0, 0, 3],
        [0, 4, 7],
        [0, 8, 11],
      ],
    ],
    ['match case', ['Foo foo FOO'], 'foo', { caseSensitive: true }, [[0, 4, 7]]],
    ['İ before the hit does not shift it', ['İx needle'], 'needle', {}, [[0, 3, 9]]],
    ['İ is found as i', ['İstanbul'], 'istanbul', {}, [[0, 0, 8]]],
    ['ß keeps its place', ['Straße Maß'], 'maß', {}, [[0, 7, 10]]],
    ['an empty query finds nothing', ['abc'], '', {}, []],
  ])('%s', (_name, lines, query, options, expected) => {
    const found = findInLines(lines, query, options).map((m) => [m.line, m.start, m.end]);
    expect(found).toEqual(expected);
  });

  it('stops at the match limit', () => {
    const lines = Array.from({ length: 3000 }, () => 'x x x x');
    expect(findInLines(lines, 'x')).toHaveLength(FIND_MATCH_LIMIT);
  });

  it('folds without changing any length', () => {
    for (const text of ['İİ', 'ß', 'ǅ', 'ΣΑΣ', 'İstanbul']) expect(foldCase(text)).toHaveLength(text.length);
  });
});

const match = (start: number, end: number) => ({ line: 0, start, end });

describe('markMatchesInHtml', () => {
  test.each([
    ['no matches leave the html alone', 'a <b', [], -1, 'a <b'],
    [
      'plain text',
      'abcabc',
      [match(0, 3), match(3, 6)],
      1,
      '<mark class="code-viewer-match">abc</mark><mark class="code-viewer-match code-viewer-match--active">abc</mark>',
    ],
    ['an entity counts as one character', 'a&lt;b', [match(1, 3)], -1, 'a<mark class="code-viewer-match">&lt;b</mark>'],
    ['a numeric entity too', '&#39;x&#x27;', [match(1, 2)], -1, '&#39;<mark class="code-viewer-match">x</mark>&#x27;'],
    [
      'a match across two spans becomes two pieces, both active',
      '<span class="a">ab</span><span class="b">cd</span>',
      [match(1, 3)],
      0,
      '<span class="a">a<mark class="code-viewer-match code-viewer-match--active">b</mark></span>' +
        '<span class="b">' +
        '<mark class="code-viewer-match code-viewer-match--active">c</mark>d</span>',
    ],
    ['a match at the end is closed', 'xy', [match(1, 2)], -1, 'x<mark class="code-viewer-match">y</mark>'],
  ])('%s', (_name, html, matches, active, expected) => {
    expect(markMatchesInHtml(html, matches, active)).toBe(expected);
  });

  it('lines up with findInLines on escaped, highlighted text', () => {
    const raw = 'if (a < b && c) return "<x>";';
    const [html] = splitHighlightedLines(
      '<span class="hljs-keyword">if</span> (a &lt; b &amp;&amp; c) <span class="hljs-keyword">return</span> <span class="hljs-string">&quot;&lt;x&gt;&quot;</span>;',
    );
    const matches = findInLines([raw], '<x>');
    const marked = markMatchesInHtml(html, matches, 0);
    const text = new DOMParser().parseFromString(marked, 'text/html').querySelectorAll('mark');
    expect([...text].map((mark) => mark.textContent).join('')).toBe('<x>');
  });
});

describe('splitHighlightedLines', () => {
  it('closes and reopens spans at each line break', () => {
    expect(splitHighlightedLines('<span class="c">/* a\nb */</span>\nx')).toEqual([
      '<span class="c">/* a</span>',
      '<span class="c">b */</span>',
      'x',
    ]);
  });

  it('shows any other markup as text', () => {
    expect(splitHighlightedLines('<script>x</script><img src=x onerror=alert(1)>')).toEqual([
      '&lt;script&gt;x&lt;/script&gt;&lt;img src=x onerror=alert(1)&gt;',
    ]);
  });
});

describe('highlightCode', () => {
  const parsed = (lines: string[]) => new DOMParser().parseFromString(lines.join('\n'), 'text/html').body;

  it('highlights a known language line by line', async () => {
    const lines = await highlightCode('def f():\n    """doc\n    string"""\n', 'tool.py');
    expect(lines).toHaveLength(4);
    expect(lines[0]).toContain('hljs-keyword');
    expect(lines[2]).toMatch(/^<span class="hljs-string">/);
  });

  test.each([
    ['markup in HTML', 'page.html'],
    ['markup in an unknown language', 'notes.unknownlang'],
    ['markup in a file too long to highlight', 'huge.js'],
  ])('shows %s as text', async (_name, fileName) => {
    const attack = '<script>alert(1)</script>\n<img src=x onerror="alert(2)">';
    const content = fileName === 'huge.js' ? attack + ' '.repeat(HIGHLIGHT_LIMIT) : attack;
    const body = parsed(await highlightCode(content, fileName));
    expect(body.querySelector('script, img')).toBeNull();
    expect(body.textContent).toContain('<script>alert(1)</script>');
  });

  test.each([
    ['no content', undefined],
    ['content that is not text', { text: 'x' }],
    ['a number', 42],
  ])('does not throw for %s', async (_name, content) => {
    await expect(highlightCode(content, 'a.js')).resolves.toEqual(['']);
  });

  it('leaves a long file of an unknown language unhighlighted and guesses a shorter one', async () => {
    const long = await highlightCode('x = 1\n'.repeat(25000), 'data.unknownlang');
    expect(long.join('')).not.toContain('<span');
    const short = await highlightCode('function f() { return 1; }\n'.repeat(1500), 'data.unknownlang');
    expect(short.join('')).toContain('<span');
  });
});

describe('viewer helpers', () => {
  test.each([
    [[[120, 130]], '120-130'],
    [
      [
        [3, 3],
        [5, 9],
      ],
      '3, 5-9',
    ],
  ] as const)('formatLineRanges(%j) is %j', (ranges, text) => {
    expect(formatLineRanges(ranges.map(([a, b]) => [a, b]))).toBe(text);
  });

  it('reads the maximized state only as "true"', () => {
    expect(readCodeViewerMaximized()).toBe(false);
    window.localStorage.setItem('vorlin.codeViewer.maximized', 'true');
    expect(readCodeViewerMaximized()).toBe(true);
    window.localStorage.setItem('vorlin.codeViewer.maximized', 'yes');
    expect(readCodeViewerMaximized()).toBe(false);
  });
});
