import { describe, expect, test } from 'vitest';
import { CHUNK_CHARS, splitMarkdownChunks } from './markdownChunks';

const section = (n: number) =>
  [`## Section ${n}`, '', `Text ${n} with [a link][ref].`, '', '- one', '', '- two', '', '```', 'code', '', 'more code', '```', ''].join('\n');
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

  test('one huge paragraph line becomes paragraphs that each start with a word', () => {
    const line = 'word '.repeat(40_000).trim();
    const chunks = splitMarkdownChunks(`# Title\n\n${line}`);
    expect(chunks.length).toBeGreaterThan(10);
    expect(chunks[0].text).toBe('# Title\n');
    expect(chunks.slice(1).map((chunk) => chunk.text).join(' ')).toBe(line);
    for (const chunk of chunks.slice(1)) expect(chunk.text).toMatch(/^word/);
  });
});
