import { describe, expect, test } from 'vitest';
import { CHUNK_CHARS, splitMarkdownChunks } from './markdownChunks';
import { BASE_REHYPE_PLUGINS, markdownTree } from './markdownTree';

const section = (n: number) =>
  [
    `## Section ${n}`,
    '',
    `Text ${n} with [a link][ref].`,
    '',
    '- one',
    '',
    '- two',
    '',
    '```',
    'code',
    '',
    'more code',
    '```',
    '',
  ].join('\n');
const long = Array.from({ length: 200 }, (_, n) => section(n)).join('\n') + '\n[ref]: target.md\n';

describe('splitMarkdownChunks', () => {
  test('a short text stays whole', () => {
    expect(splitMarkdownChunks('# A\n\ntext')).toEqual([{ text: '# A\n\ntext', lineOffset: 0 }]);
  });

  test('cuts between top-level blocks only, keeping every line and its number', () => {
    const chunks = splitMarkdownChunks(long);
    expect(chunks.length).toBeGreaterThan(3);
    const lines = long.split('\n');
    for (const chunk of chunks) {
      expect(chunk.text.length).toBeLessThan(3 * CHUNK_CHARS);
      const own = chunk.text.split('\n\n[ref]: target.md')[0].split('\n');
      expect(own).toEqual(lines.slice(chunk.lineOffset, chunk.lineOffset + own.length));
      // Never inside a code block or a list.
      expect(own.filter((line) => line === '```').length % 2).toBe(0);
      expect(own[0]).not.toMatch(/^(- |\s)/);
      // Reference definitions reach every chunk that uses them.
      if (own.some((line) => line.includes('[ref]'))) expect(chunk.text).toContain('[ref]: target.md');
    }
  });

  // A line of plain text that starts with something else than a letter.
  const plain = (start: string) => `${start}${' word'.repeat(40_000)}`;
  test.each<[string, string, boolean]>([
    ['a digit', `# Title\n\n${plain('2024')}\n\nAfter.\n`, true],
    ['an opening bracket', `# Title\n\n${plain('(see')}\n`, true],
    ['a quotation mark', `${plain('"quoted')}\n\nAfter.\n`, true],
    ['emphasis somewhere in it', `# Title\n\n${plain('(see')} *one* word\n`, false],
    ['a code span somewhere in it', `# Title\n\n${plain('(see')} \`code\`\n`, false],
    ['a link somewhere in it', `# Title\n\n${plain('(see')} [a](b.md)\n`, false],
    ['emphasis at its start', `# Title\n\n${plain('_word')}\n`, false],
    ['a list item', `# Title\n\n${plain('1.')}\n`, false],
    ['a block quote', `# Title\n\n${plain('>')}\n`, false],
    ['an indent', `# Title\n\n${plain('    (see')}\n`, false],
    ['a heading', `# Title\n\n${plain('#')}\n`, false],
    ['raw HTML', `# Title\n\n${plain('<div>')}\n`, false],
    ['a line right after a paragraph line', `# Title\n\nText.\n${plain('(see')}\n`, false],
    ['a line right before another (a setext underline or table)', `# Title\n\n${plain('(see')}\n---\n`, false],
  ])('a huge line: %s (cut: %s)', (_name, source, cut) => {
    const chunks = splitMarkdownChunks(source);
    const longest = Math.max(...chunks.map((chunk) => chunk.text.length));
    expect(longest < 3 * CHUNK_CHARS).toBe(cut);
    // Cut or not, its words are all there, in order, and its pieces keep its line's number.
    const lines = source.split('\n');
    const index = lines.findIndex((each) => each.length > 100_000);
    if (cut) {
      const pieces = chunks.filter((chunk) => chunk.lineOffset === index).map((chunk) => chunk.text.split('\n')[0]);
      expect(pieces.join(' ')).toBe(lines[index]);
    } else {
      expect(chunks.some((chunk) => chunk.text.split('\n').includes(lines[index]))).toBe(true);
    }
  });

  // Base64 characters, no blank: a data URL's payload or a minified blob.
  const blob = (length: number) => Array.from({ length }, (_, i) => 'Qx9+/Zk='[(i * 7) % 8]).join('');
  test.each<[string, string, boolean]>([
    ['base64 without a blank', `# Title\n\nQ${blob(200_000)}\n\nAfter.\n`, true],
    ['at the end of the text', `Q${blob(200_000)}`, true],
    ['a dot in it (a domain, an autolink)', `Q${blob(100_000)}.${blob(100_000)}\n`, false],
    ['a colon in it (a URL)', `Q${blob(100_000)}:${blob(100_000)}\n`, false],
    ['an image of a data URL', `![x](data:image/png;base64,${blob(200_000)})\n`, false],
    ['dashes in it, as long as a piece', `Q${'-'.repeat(3 * CHUNK_CHARS)}\n`, false],
  ])('a huge line without blanks: %s', (_name, source, cut) => {
    const chunks = splitMarkdownChunks(source);
    const longest = Math.max(...chunks.map((chunk) => chunk.text.length));
    expect(longest <= 2 * CHUNK_CHARS).toBe(cut);
    const lines = source.split('\n');
    const index = lines.findIndex((each) => each.length > 100_000);
    if (cut) {
      const pieces = chunks.filter((chunk) => chunk.lineOffset === index).map((chunk) => chunk.text.split('\n')[0]);
      // Every character, in order; each piece a paragraph of its own.
      expect(pieces.join('')).toBe(lines[index]);
      const shapes = new Set(
        pieces.map((piece) =>
          markdownTree(piece, BASE_REHYPE_PLUGINS)
            .children.filter((node) => node.type === 'element')
            .map((node) => (node as { tagName: string }).tagName)
            .join(),
        ),
      );
      expect([...shapes]).toEqual(['p']);
    }
  });

  test('one huge paragraph line becomes paragraphs that each start with a word', () => {
    const line = 'word '.repeat(40_000).trim();
    const chunks = splitMarkdownChunks(`# Title\n\n${line}`);
    expect(chunks.length).toBeGreaterThan(10);
    expect(chunks[0].text).toBe('# Title\n');
    expect(
      chunks
        .slice(1)
        .map((chunk) => chunk.text)
        .join(' '),
    ).toBe(line);
    for (const chunk of chunks.slice(1)) expect(chunk.text).toMatch(/^word/);
  });
});
