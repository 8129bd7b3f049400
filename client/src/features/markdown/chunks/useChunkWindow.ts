import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { ChunkHeights } from './chunkHeights';
import {
  chunkForLine,
  chunkOffsets,
  chunksInView,
  firstIndexWhere,
  isMounted,
  type ChunkRange,
  type ChunkView,
} from './chunkWindow';
import { setChunkWindowHandle, type ChunkWindowHandle } from './chunkWindowHandle';
import type { HeadingIdLookup } from '../headings/headings';
import type { MarkdownChunk } from './markdownChunks';
import { scrollParentOf } from '../../../shared/useWindowedRows';

// Chunks within this many view heights above and below the view stay in the page.
const MARGIN_VIEWS = 1;
// Chunks this many beyond those get their parsed trees as well.
const NEAR_CHUNKS = 8;

interface ChunkWindowOptions {
  chunks: readonly MarkdownChunk[];
  enabled: boolean;
  /** Chunks rendered so far where the page has no view to keep to (all of them stay). */
  progressive: number;
  /** Chunks parsed, from the start: only those join the view's chunks. */
  parsed: number;
  headingIdsByLine: HeadingIdLookup;
}

export interface ChunkWindow {
  /** Whether chunks out of view leave the page (a column that scrolls holds them). */
  active: boolean;
  /**
   * Whether the view is being kept on one chunk (a jump, a change of width): the chunks about it
   * must come into the page in the render that asks for them.
   */
  settling: boolean;
  /** The chunks that count as in: with a view, those parsed; else those rendered. */
  shown: number;
  mounted: (index: number) => boolean;
  /** Whether chunk `index` would be in the page were it parsed now. */
  nearView: (index: number) => boolean;
  /** The space of the chunks from `first` to before `end`. */
  heightOf: (first: number, end: number) => number;
  wrapperRef: (element: HTMLElement | null) => void;
  boxRef: (index: number) => (element: HTMLElement | null) => void;
}

function viewOf(wrapper: HTMLElement, scroller: HTMLElement): ChunkView {
  return {
    top: scroller.getBoundingClientRect().top - wrapper.getBoundingClientRect().top,
    height: scroller.clientHeight,
  };
}

function sameRange(a: ChunkRange, b: ChunkRange): boolean {
  return a.first === b.first && a.end === b.end;
}

function estimatedOffsets(chunks: readonly MarkdownChunk[], heights: ChunkHeights): Float64Array {
  return chunkOffsets(chunks.map((chunk) => heights.heightOf(chunk.text)));
}

/** What is read at the view's top: a block of a chunk in the page, and how far down it the top is. */
interface Reading {
  index: number;
  block: number;
  /** Of the block's height. */
  share: number;
}

// How far down a span from `top` and `height` high `at` is, as a share of its height.
function shareDown(at: number, top: number, height: number): number {
  return height > 0 ? Math.min(1, Math.max(0, (at - top) / height)) : 0;
}

// The block of the chunk's box that the view's top crosses (the last one above it, past them all).
function readingIn(index: number, box: HTMLElement, viewTop: number): Reading {
  const blocks = box.children;
  const at = Math.max(
    0,
    firstIndexWhere(0, blocks.length, (block) => blocks[block].getBoundingClientRect().bottom > viewTop),
  );
  const block = Math.min(at, blocks.length - 1);
  const rect = blocks[block]?.getBoundingClientRect();
  return { index, block, share: rect ? shareDown(viewTop, rect.top, rect.height) : 0 };
}

interface Reveal {
  index: number;
  done: (box: HTMLElement) => void;
}

function isAtEnd(scroller: HTMLElement) {
  return scroller.scrollTop > 0 && scroller.scrollHeight - scroller.scrollTop - scroller.clientHeight < 1;
}

/**
 * Which chunks of a long document are in the page: those near the scrolled view, and one a jump
 * asked for. A chunk out of the page keeps its measured height (an estimate from its length
 * before it was first drawn, scaled when the column's width changed since), so the column's
 * height stays the document's. The element holding the chunks gets a handle that brings any
 * chunk in.
 */
export function useChunkWindow({
  chunks,
  enabled,
  progressive,
  parsed,
  headingIdsByLine,
}: ChunkWindowOptions): ChunkWindow {
  const heights = useRef(new ChunkHeights());
  const boxes = useRef(new Map<number, HTMLElement>());
  const boxRefs = useRef(new Map<number, (element: HTMLElement | null) => void>());
  const [wrapper, setWrapper] = useState<HTMLElement | null>(null);
  const scroller = useMemo(() => (wrapper ? scrollParentOf(wrapper) : null), [wrapper]);
  // Without a column that scrolls there is no view to keep to: every chunk stays.
  const active = enabled && scroller !== null;
  const shown = active ? parsed : progressive;
  const [view, setView] = useState<ChunkView | null>(null);
  const [pinned, setPinned] = useState(-1);
  const [, setMeasured] = useState(0);
  const reveal = useRef<Reveal | null>(null);
  // What is read at the view's top, noted as the reader scrolls; after a change of width, where
  // the view is put back once the chunks out of the page stand in with their new heights.
  const reading = useRef<Reading | null>(null);
  const restore = useRef<Reading | null>(null);
  // The height each chunk takes in the page as last drawn: its stand-in's; for one in the page
  // its height as last measured (until then, that of the stand-in it took the place of).
  const placed = useRef<{ chunks: readonly MarkdownChunk[]; heights: Float64Array } | null>(null);
  // The reader scrolled to the end: it stays there while the chunks about it take their heights
  // (keeping the block read in place would leave the end below the view).
  const atEnd = useRef(false);
  // The column's scrollTop as this hook last saw or set it. The scroll event that tells of the
  // reader's move comes at the next frame; measuring before it, the hook would move the view by
  // what it noted before the move (back to the end, or by chunks above a block no longer read).
  const seenTop = useRef(0);
  const catchUp = useCallback(() => {
    if (!scroller || Math.abs(scroller.scrollTop - seenTop.current) < 1) return;
    seenTop.current = scroller.scrollTop;
    atEnd.current = isAtEnd(scroller);
    reading.current = null;
  }, [scroller]);
  const scrollBy = useCallback(
    (delta: number) => {
      if (!scroller) return;
      scroller.scrollTop += delta;
      seenTop.current = scroller.scrollTop;
    },
    [scroller],
  );
  const keepAtEnd = useCallback(() => {
    if (!scroller || !atEnd.current || latest.current.pinned >= 0 || reveal.current || restore.current) return false;
    const end = scroller.scrollHeight - scroller.clientHeight;
    if (Math.abs(end - scroller.scrollTop) < 0.5) return false;
    scroller.scrollTop = end;
    seenTop.current = scroller.scrollTop;
    return true;
  }, [scroller]);

  // Heights are kept by text, for the texts still in the document (an edit keeps the rest).
  const [seenChunks, setSeenChunks] = useState(chunks);
  if (seenChunks !== chunks) {
    heights.current.keepOnly(chunks.map((chunk) => chunk.text));
    setSeenChunks(chunks);
  }

  const offsets = estimatedOffsets(chunks, heights.current);
  const shownView = view ?? { top: 0, height: typeof window === 'undefined' ? 800 : window.innerHeight };
  const inView = chunksInView(offsets, shownView, shownView.height * MARGIN_VIEWS);

  const latest = useRef({ chunks, offsets, inView, pinned, headingIdsByLine, view: shownView });
  latest.current = { chunks, offsets, inView, pinned, headingIdsByLine, view: shownView };

  // Records the heights of the chunks in the page; one that grew above the view moves the view
  // with it, so that what is read stays where it is.
  const measure = useCallback(() => {
    catchUp();
    const { chunks: current } = latest.current;
    // A hidden column has no width: nothing to learn there.
    const width = wrapper?.clientWidth ?? 0;
    if (width > 0 && heights.current.setWidth(width) && !restore.current && reading.current) {
      restore.current = reading.current;
      // The chunk read stays in the page while the others take their new heights.
      setPinned(reading.current.index);
    }
    const viewTop = scroller?.getBoundingClientRect().top ?? Number.NEGATIVE_INFINITY;
    const took = placed.current?.chunks === current ? placed.current.heights : null;
    let changed = false;
    let shift = 0;
    for (const [index, box] of boxes.current) {
      const text = current[index]?.text;
      const rect = box.getBoundingClientRect();
      // Not laid out (a hidden column): nothing to learn.
      if (text === undefined || !box.isConnected || rect.height <= 0) continue;
      const known = heights.current.heightOf(text);
      if (heights.current.isExact(text) && Math.abs(known - rect.height) < 0.5) continue;
      if (rect.bottom <= viewTop) shift += rect.height - (took?.[index] ?? known);
      if (took) took[index] = rect.height;
      heights.current.record(text, rect.height);
      changed = true;
    }
    // The view is put back where it was after the next drawing.
    if (restore.current) {
      setMeasured((count) => count + 1);
      return;
    }
    if (Math.abs(shift) >= 0.5) scrollBy(shift);
    keepAtEnd();
    if (!changed) return;
    // Drawn again only when other chunks now meet the view.
    const { inView: before, view: seenView } = latest.current;
    const now = estimatedOffsets(current, heights.current);
    if (!sameRange(chunksInView(now, seenView, seenView.height * MARGIN_VIEWS), before))
      setMeasured((count) => count + 1);
  }, [scroller, wrapper, catchUp, keepAtEnd, scrollBy]);

  const resizes = useMemo(
    () => (typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(() => measure())),
    [measure],
  );
  useEffect(() => () => resizes?.disconnect(), [resizes]);

  // Heights come from the size observer, after the page's own layout: measuring here would lay
  // the page out once more at every commit.
  // The offsets are summed anew at each render, so this runs after every drawing.
  useLayoutEffect(() => {
    if (!active || !scroller || !wrapper) return;
    catchUp();
    const before = placed.current?.chunks === chunks ? placed.current.heights : null;
    const now = new Float64Array(chunks.length);
    for (let index = 0; index < chunks.length; index += 1) {
      const standIn = offsets[index + 1] - offsets[index];
      const inPage = isMounted(index, shown, inView, pinned) && !heights.current.isExact(chunks[index].text);
      now[index] = inPage ? (before?.[index] ?? standIn) : standIn;
    }
    placed.current = { chunks, heights: now };
    const back = restore.current;
    if (back) {
      restore.current = null;
      // What the chunks in the page told of the new width holds for the rest until each is drawn.
      heights.current.keepScale();
      // Those that came in with this drawing are laid out now: their heights are the ones the
      // view is put back among.
      for (const [index, box] of boxes.current) {
        const height = box.getBoundingClientRect().height;
        if (index >= chunks.length || height <= 0) continue;
        heights.current.record(chunks[index].text, height);
        now[index] = height;
      }
      const block = boxes.current.get(back.index)?.children[back.block];
      let target: number;
      if (block) {
        const rect = block.getBoundingClientRect();
        target = rect.top + back.share * rect.height;
      } else {
        const top = wrapper.getBoundingClientRect().top + offsets[back.index];
        target = top + back.share * (offsets[back.index + 1] - offsets[back.index]);
      }
      const moved = target - scroller.getBoundingClientRect().top;
      if (Math.abs(moved) >= 0.5) {
        scrollBy(moved);
        setView(viewOf(wrapper, scroller));
      }
    } else if (before && reading.current) {
      // Chunks above the one read that now stand in with other heights (a better estimate): the
      // view moves with them, and the chunks in the page follow before the next frame.
      let drift = 0;
      for (let index = 0; index < Math.min(reading.current.index, chunks.length); index += 1)
        drift += now[index] - before[index];
      if (Math.abs(drift) >= 0.5) {
        scrollBy(drift);
        setView(viewOf(wrapper, scroller));
      }
    }
    if (keepAtEnd()) setView(viewOf(wrapper, scroller));
    const wanted = reveal.current;
    const box = wanted ? boxes.current.get(wanted.index) : undefined;
    if (wanted && box) {
      reveal.current = null;
      wanted.done(box);
    }
  }, [active, scroller, wrapper, catchUp, chunks, keepAtEnd, offsets, shown, inView, pinned, scrollBy]);

  useEffect(() => {
    if (!active || !wrapper || !scroller) return undefined;
    let frame = 0;
    let known = false;
    // Notes the block at the view's top (a share of its chunk's stand-in where it is out of the page).
    const note = (view: ChunkView, now: Float64Array) => {
      const count = now.length - 1;
      // Laid out at a new width the heights have not caught up with: what was noted before holds.
      if (restore.current || count <= 0 || wrapper.clientWidth !== heights.current.width) return;
      const index = Math.min(
        count - 1,
        firstIndexWhere(0, count, (at) => now[at + 1] > view.top),
      );
      const box = boxes.current.get(index);
      const height = now[index + 1] - now[index];
      reading.current = box
        ? readingIn(index, box, scroller.getBoundingClientRect().top)
        : { index, block: -1, share: shareDown(view.top, now[index], height) };
    };
    const update = () => {
      frame = 0;
      const next = viewOf(wrapper, scroller);
      seenTop.current = scroller.scrollTop;
      atEnd.current = isAtEnd(scroller);
      const { offsets: now, inView: before, pinned: pin } = latest.current;
      note(next, now);
      const range = chunksInView(now, next, next.height * MARGIN_VIEWS);
      // A scroll within the same chunks renders nothing.
      if (known && sameRange(range, before)) return;
      known = true;
      setView(next);
      if (pin >= 0 && (pin < range.first || pin >= range.end)) setPinned(-1);
    };
    const schedule = () => {
      frame ||= window.requestAnimationFrame(update);
    };
    update();
    scroller.addEventListener('scroll', schedule, { passive: true });
    const sizes = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(schedule);
    sizes?.observe(scroller);
    return () => {
      window.cancelAnimationFrame(frame);
      scroller.removeEventListener('scroll', schedule);
      sizes?.disconnect();
    };
  }, [active, wrapper, scroller]);

  useEffect(() => {
    if (!active || !wrapper || !scroller) return undefined;
    // The line of each heading id, for jumps, taken in as headings are found. Built over all of a
    // long document's headings at once, it held the first scroll after them for 50 ms.
    let lines: { of: HeadingIdLookup; count: number; byId: Map<string, number> } | null = null;
    // A jump needs every heading.
    const headingLine = (id: string) => {
      const of = latest.current.headingIdsByLine;
      const headings = of.all();
      if (lines?.of !== of) lines = { of, count: 0, byId: new Map() };
      for (; lines.count < headings.length; lines.count += 1) {
        const heading = headings[lines.count];
        if (!lines.byId.has(heading.id)) lines.byId.set(heading.id, heading.line);
      }
      return lines.byId.get(id);
    };
    const handle: ChunkWindowHandle = {
      chunkOf: (line, column) => chunkForLine(latest.current.chunks, line, column),
      headingLine,
      // The active heading while the rest is still being found makes do with those found so far.
      headingBefore: (index) => {
        const start = latest.current.chunks[index]?.lineOffset ?? 0;
        const headings = latest.current.headingIdsByLine.found();
        const after = firstIndexWhere(0, headings.length, (at) => headings[at].line > start);
        return after > 0 ? headings[after - 1].id : undefined;
      },
      box: (index) => boxes.current.get(index) ?? null,
      reveal: (index, done) => {
        const box = boxes.current.get(index);
        if (box) {
          done(box);
          return;
        }
        reveal.current = { index, done };
        // Near where it will be: the chunks about it come in with it.
        const top = scroller.scrollTop + wrapper.getBoundingClientRect().top - scroller.getBoundingClientRect().top;
        scroller.scrollTop = top + (latest.current.offsets[index] ?? 0);
        seenTop.current = scroller.scrollTop;
        setView(viewOf(wrapper, scroller));
        setPinned(index);
      },
    };
    setChunkWindowHandle(wrapper, handle);
    return () => setChunkWindowHandle(wrapper, null);
  }, [active, wrapper, scroller]);

  const mounted = useCallback(
    // Chunks not parsed yet join in order, as their trees come; a jump brings one at once.
    (index: number) => (active ? isMounted(index, shown, inView, pinned) : index < shown),
    [active, pinned, shown, inView],
  );
  const heightOf = (first: number, end: number) => offsets[end] - offsets[first];
  // Without a column that scrolls every chunk comes into the page; before the column is known the
  // view is taken to be at the top, as it is for a document just opened. Estimated heights are
  // often far off: the chunks a few beyond the view count as near.
  const nearView = (index: number) =>
    !enabled ||
    (wrapper !== null && scroller === null) ||
    (index >= inView.first - NEAR_CHUNKS && index < inView.end + NEAR_CHUNKS) ||
    index === pinned;

  const boxRef = useCallback(
    (index: number) => {
      let ref = boxRefs.current.get(index);
      if (!ref) {
        ref = (element: HTMLElement | null) => {
          const before = boxes.current.get(index);
          if (before && before !== element) {
            resizes?.unobserve(before);
            boxes.current.delete(index);
          }
          if (element) {
            boxes.current.set(index, element);
            resizes?.observe(element);
          }
        };
        boxRefs.current.set(index, ref);
      }
      return ref;
    },
    [resizes],
  );
  useEffect(() => {
    boxRefs.current.clear();
  }, [resizes]);

  return { active, settling: pinned >= 0, shown, mounted, nearView, heightOf, wrapperRef: setWrapper, boxRef };
}
