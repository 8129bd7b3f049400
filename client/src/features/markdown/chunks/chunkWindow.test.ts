import { describe, expect, it } from 'vitest';
import { chunkForLine, chunkOffsets, chunkRuns, chunksInView, isMounted } from './chunkWindow';
import type { MarkdownChunk } from './markdownChunks';

describe('chunksInView', () => {
  // Ten chunks of 100 px: chunk i spans [100 i, 100 i + 100).
  const even = chunkOffsets(Array.from({ length: 10 }, () => 100));
  const uneven = chunkOffsets([50, 400, 50, 50, 600, 50]);

  it.each([
    { what: 'the top, no margin', offsets: even, top: 0, height: 250, margin: 0, first: 0, end: 3 },
    { what: 'the top, a margin', offsets: even, top: 0, height: 250, margin: 100, first: 0, end: 4 },
    { what: 'the middle, a margin each side', offsets: even, top: 420, height: 100, margin: 100, first: 3, end: 7 },
    {
      what: 'a view that ends on a chunk top leaves that chunk out',
      offsets: even,
      top: 300,
      height: 200,
      margin: 0,
      first: 3,
      end: 5,
    },
    {
      what: 'scrolled past the end: the last chunk',
      offsets: even,
      top: 5000,
      height: 300,
      margin: 0,
      first: 9,
      end: 10,
    },
    { what: 'a tall chunk covers the view alone', offsets: uneven, top: 600, height: 300, margin: 0, first: 4, end: 5 },
    { what: 'short chunks about a tall one', offsets: uneven, top: 0, height: 520, margin: 0, first: 0, end: 4 },
    { what: 'an empty view still has its chunk', offsets: even, top: 150, height: 0, margin: 0, first: 1, end: 2 },
  ])('$what', ({ offsets, top, height, margin, first, end }) => {
    expect(chunksInView(offsets, { top, height }, margin)).toEqual({ first, end });
  });

  it('no chunks: none in view', () => {
    expect(chunksInView(chunkOffsets([]), { top: 0, height: 500 }, 100)).toEqual({ first: 0, end: 0 });
  });

  it('chunks not laid out (no height) are all in view', () => {
    expect(chunksInView(chunkOffsets([0, 0, 0, 0]), { top: 0, height: 500 }, 100)).toEqual({ first: 0, end: 4 });
  });
});

describe('which chunks are in the page', () => {
  const inView = { first: 4, end: 7 };
  it.each([
    { what: 'in view', index: 5, parsed: 100, pinned: -1, mounted: true },
    { what: 'just below the view', index: 7, parsed: 100, pinned: -1, mounted: false },
    { what: 'in view but not parsed yet', index: 5, parsed: 5, pinned: -1, mounted: false },
    { what: 'the chunk a jump asked for', index: 90, parsed: 100, pinned: 90, mounted: true },
    { what: 'the chunk a jump asked for, not parsed yet', index: 90, parsed: 10, pinned: 90, mounted: true },
  ])('$what', ({ index, parsed, pinned, mounted }) => {
    expect(isMounted(index, parsed, inView, pinned)).toBe(mounted);
  });

  it('runs: each chunk in the page alone, the others gathered between them', () => {
    const mounted = (index: number) => (index >= 2 && index < 4) || index === 7;
    expect(chunkRuns(10, mounted)).toEqual([
      { mounted: false, first: 0, end: 2 },
      { mounted: true, index: 2 },
      { mounted: true, index: 3 },
      { mounted: false, first: 4, end: 7 },
      { mounted: true, index: 7 },
      { mounted: false, first: 8, end: 10 },
    ]);
    expect(chunkRuns(3, () => false)).toEqual([{ mounted: false, first: 0, end: 3 }]);
  });
});

describe('chunkForLine', () => {
  const chunk = (lineOffset: number, text = 'x'): MarkdownChunk => ({ text, lineOffset });
  // Lines 1-10, 11-25, then line 26 cut into three pieces of 10 characters, then lines 27 on.
  const chunks = [
    chunk(0),
    chunk(10),
    chunk(25, 'a'.repeat(10)),
    chunk(25, 'b'.repeat(10)),
    chunk(25, 'c'.repeat(10)),
    chunk(26),
  ];

  it.each([
    { line: 1, column: 0, index: 0 },
    { line: 10, column: 0, index: 0 },
    { line: 11, column: 0, index: 1 },
    { line: 25, column: 0, index: 1 },
    { line: 26, column: 0, index: 2 },
    { line: 26, column: 9, index: 2 },
    { line: 26, column: 11, index: 3 },
    { line: 26, column: 25, index: 4 },
    { line: 27, column: 0, index: 5 },
    { line: 9999, column: 0, index: 5 },
  ])('line $line, column $column: chunk $index', ({ line, column, index }) => {
    expect(chunkForLine(chunks, line, column)).toBe(index);
  });
});
