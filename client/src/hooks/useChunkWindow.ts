import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import {
  chunkForLine,
  chunkOffsets,
  chunksInView,
  DEFAULT_PX_PER_CHAR,
  firstIndexWhere,
  isMounted,
  type ChunkRange,
  type ChunkView,
} from '../lib/chunkWindow';
import { setChunkWindowHandle, type ChunkWindowHandle } from '../lib/chunkWindowHandle';
import type { HeadingIdLookup } from '../lib/headings';
import type { MarkdownChunk } from '../lib/markdownChunks';
import { scrollParentOf } from './useWindowedRows';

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
  return { top: scroller.getBoundingClientRect().top - wrapper.getBoundingClientRect().top, height: scroller.clientHeight };
}

function sameRange(a: ChunkRange, b: ChunkRange): boolean {
  return a.first === b.first && a.end === b.end;
}

interface Totals {
  /** The measured chunks' heights and lengths, summed. */
  px: number;
  chars: number;
}

function pxPerChar(totals: Totals): number {
  return totals.chars > 0 ? totals.px / totals.chars : DEFAULT_PX_PER_CHAR;
}

// A chunk not drawn yet stands in at the height per character of those drawn so far.
function estimatedOffsets(chunks: readonly MarkdownChunk[], heights: ReadonlyMap<string, number>, totals: Totals): Float64Array {
  const ratio = pxPerChar(totals);
  return chunkOffsets(chunks.map((chunk) => heights.get(chunk.text) ?? chunk.text.length * ratio));
}

interface Reveal {
  index: number;
  done: (box: HTMLElement) => void;
}

/**
 * Which chunks of a long document are in the page: those near the scrolled view, and one a jump
 * asked for. A chunk out of the page keeps its measured height (an estimate from its length
 * before it was first drawn), so the column's height stays the document's. The element holding
 * the chunks gets a handle that brings any chunk in.
 */
export function useChunkWindow({ chunks, enabled, progressive, parsed, headingIdsByLine }: ChunkWindowOptions): ChunkWindow {
  const heights = useRef(new Map<string, number>());
  const totals = useRef<Totals>({ px: 0, chars: 0 });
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

  // Heights are kept by text, for the texts still in the document (an edit keeps the rest).
  const [seenChunks, setSeenChunks] = useState(chunks);
  if (seenChunks !== chunks) {
    const kept = new Map<string, number>();
    for (const chunk of chunks) {
      const height = heights.current.get(chunk.text);
      if (height !== undefined) kept.set(chunk.text, height);
    }
    heights.current = kept;
    setSeenChunks(chunks);
  }

  const offsets = estimatedOffsets(chunks, heights.current, totals.current);
  const shownView = view ?? { top: 0, height: typeof window === 'undefined' ? 800 : window.innerHeight };
  const inView = chunksInView(offsets, shownView, shownView.height * MARGIN_VIEWS);

  const latest = useRef({ chunks, offsets, inView, pinned, headingIdsByLine, view: shownView });
  latest.current = { chunks, offsets, inView, pinned, headingIdsByLine, view: shownView };

  // Records the heights of the chunks in the page; one that grew above the view moves the view
  // with it, so that what is read stays where it is.
  const measure = useCallback(() => {
    const { chunks: current } = latest.current;
    const viewTop = scroller?.getBoundingClientRect().top ?? Number.NEGATIVE_INFINITY;
    const fallback = pxPerChar(totals.current);
    let changed = false;
    let shift = 0;
    for (const [index, box] of boxes.current) {
      const text = current[index]?.text;
      const rect = box.getBoundingClientRect();
      // Not laid out (a hidden column): nothing to learn.
      if (text === undefined || !box.isConnected || rect.height <= 0) continue;
      const known = heights.current.get(text);
      if (known !== undefined && Math.abs(known - rect.height) < 0.5) continue;
      if (known === undefined) {
        totals.current.px += rect.height;
        totals.current.chars += text.length;
      }
      if (rect.bottom <= viewTop) shift += rect.height - (known ?? text.length * fallback);
      heights.current.set(text, rect.height);
      changed = true;
    }
    if (scroller && Math.abs(shift) >= 0.5) scroller.scrollTop += shift;
    if (!changed) return;
    // Drawn again only when other chunks now meet the view.
    const { inView: before, view: seenView } = latest.current;
    const now = estimatedOffsets(current, heights.current, totals.current);
    if (!sameRange(chunksInView(now, seenView, seenView.height * MARGIN_VIEWS), before)) setMeasured((count) => count + 1);
  }, [scroller]);

  const resizes = useMemo(
    () => (typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(() => measure())),
    [measure],
  );
  useEffect(() => () => resizes?.disconnect(), [resizes]);

  // Heights come from the size observer, after the page's own layout: measuring here would lay
  // the page out once more at every commit.
  useLayoutEffect(() => {
    if (!active) return;
    const wanted = reveal.current;
    const box = wanted ? boxes.current.get(wanted.index) : undefined;
    if (wanted && box) {
      reveal.current = null;
      wanted.done(box);
    }
  });

  useEffect(() => {
    if (!active || !wrapper || !scroller) return undefined;
    let frame = 0;
    let known = false;
    const update = () => {
      frame = 0;
      const next = viewOf(wrapper, scroller);
      const { offsets: now, inView: before, pinned: pin } = latest.current;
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
    let lines: { of: HeadingIdLookup; count: number; sorted: number[]; ids: string[]; byId: Map<string, number> } | null = null;
    // A jump needs every heading; the active heading while the rest is still being found makes do
    // with those found so far.
    const headingLines = (every: boolean) => {
      const of = latest.current.headingIdsByLine;
      const headings = every ? of.all() : of.found();
      if (lines?.of !== of || lines.count !== headings.length) {
        const byId = new Map<string, number>();
        for (const heading of headings) if (!byId.has(heading.id)) byId.set(heading.id, heading.line);
        const sorted = headings.map((heading) => heading.line);
        lines = { of, count: headings.length, sorted, ids: headings.map((heading) => heading.id), byId };
      }
      return lines;
    };
    const handle: ChunkWindowHandle = {
      chunkOf: (line, column) => chunkForLine(latest.current.chunks, line, column),
      headingLine: (id) => headingLines(true).byId.get(id),
      headingBefore: (index) => {
        const start = latest.current.chunks[index]?.lineOffset ?? 0;
        const { sorted, ids } = headingLines(false);
        const after = firstIndexWhere(0, sorted.length, (at) => sorted[at] > start);
        return after > 0 ? ids[after - 1] : undefined;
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

  return { active, shown, mounted, nearView, heightOf, wrapperRef: setWrapper, boxRef };
}
