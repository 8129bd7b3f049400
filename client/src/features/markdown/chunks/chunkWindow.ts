// Which chunks of a long document are in the page: those parsed near the view and a chunk a jump
// asked for. The others stand in as boxes of their height,
// measured once rendered, estimated from their length before.
import type { MarkdownChunk } from './markdownChunks';

/** Chunks before this many are all in the page, as before windowing. */
export const WINDOWED_MIN_CHUNKS = 12;
// Height per character before any chunk has been measured: 14 px text, 1.75 line height, about
// 90 characters a line, plus the blocks' margins.
export const DEFAULT_PX_PER_CHAR = 0.3;

export interface ChunkView {
  /** The view's top, from the chunks' top, and its height. */
  top: number;
  height: number;
}

export interface ChunkRange {
  first: number;
  /** One past the last. */
  end: number;
}

/** offsets[i] is chunk i's top; offsets[count] the height of all. */
export function chunkOffsets(heights: ArrayLike<number>): Float64Array {
  const offsets = new Float64Array(heights.length + 1);
  for (let index = 0; index < heights.length; index += 1) offsets[index + 1] = offsets[index] + heights[index];
  return offsets;
}

/** The first index from `low` to before `high` for which `past` holds (it turns true once and stays so). */
export function firstIndexWhere(low: number, high: number, past: (index: number) => boolean): number {
  while (low < high) {
    const middle = (low + high) >> 1;
    if (past(middle)) high = middle;
    else low = middle + 1;
  }
  return low;
}

/** The chunks that overlap the view widened by `margin` px on each side. */
export function chunksInView(offsets: Float64Array, view: ChunkView, margin: number): ChunkRange {
  const count = offsets.length - 1;
  if (count <= 0) return { first: 0, end: 0 };
  const from = view.top - margin;
  const to = view.top + view.height + margin;
  // The first chunk that ends below the top edge, and the first that starts at or past the bottom.
  const first = Math.min(
    count - 1,
    firstIndexWhere(0, count, (index) => offsets[index + 1] > from),
  );
  const end = Math.max(
    first + 1,
    firstIndexWhere(first, count, (index) => offsets[index] >= to),
  );
  return { first, end };
}

/** Whether chunk `index` is in the page: parsed and in view, or asked for by a jump. */
export function isMounted(index: number, parsed: number, inView: ChunkRange, pinned: number): boolean {
  return (index < parsed && index >= inView.first && index < inView.end) || index === pinned;
}

export type ChunkRun = { mounted: true; index: number } | { mounted: false; first: number; end: number };

/** The chunks in order, with each run of those not in the page as one run. */
export function chunkRuns(count: number, mounted: (index: number) => boolean): ChunkRun[] {
  const runs: ChunkRun[] = [];
  for (let index = 0; index < count;) {
    if (mounted(index)) {
      runs.push({ mounted: true, index });
      index += 1;
      continue;
    }
    const first = index;
    while (index < count && !mounted(index)) index += 1;
    runs.push({ mounted: false, first, end: index });
  }
  return runs;
}

/**
 * The chunk that holds a 1-based source line, and within a line cut into several chunks, the
 * 0-based column.
 */
export function chunkForLine(chunks: readonly MarkdownChunk[], line: number, column = 0): number {
  // The last chunk that starts at or before the line.
  let low = 0;
  let high = chunks.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (chunks[middle].lineOffset < line) low = middle;
    else high = middle - 1;
  }
  // Pieces of one long line share its number: walk them by their lengths (a blank between each).
  let index = low;
  while (
    index > 0 &&
    chunks[index - 1].lineOffset === chunks[index].lineOffset &&
    chunks[index].lineOffset === line - 1
  ) {
    index -= 1;
  }
  let start = 0;
  while (
    index + 1 < chunks.length &&
    chunks[index + 1].lineOffset === line - 1 &&
    chunks[index].lineOffset === line - 1 &&
    column >= start + chunks[index].text.length + 1
  ) {
    start += chunks[index].text.length + 1;
    index += 1;
  }
  return index;
}
