// Which rows of a list of rows of different heights lie in view of the element that scrolls it:
// only those are drawn, with padding standing in for the others. Rows are measured as they are
// drawn; those never drawn count as the estimate. Keeps one row (the selected one) in view.
// Where that element grows with its rows (a narrow window puts the map above the text), the
// columns about it and the window bound the view instead.
import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { scrollParentOf } from './useWindowedRows';

// Drawn beyond each edge, as a share of the height of what bounds the view.
const OVERSCAN = 0.5;

export interface MeasuredRows {
  first: number;
  last: number;
  /** Padding for the rows not drawn above and below. */
  before: number;
  after: number;
}

interface View {
  /** The view's top and height, from the list's top (no height where the list is out of sight). */
  top: number;
  height: number;
  /** The height of the smallest of the elements that bound the view: rows this far beyond it are drawn. */
  reach: number;
}

export interface MeasuredRowsOptions {
  scrollerRef: RefObject<HTMLElement>;
  listRef: RefObject<HTMLElement>;
  count: number;
  estimate: number;
  /** The attribute that holds each drawn row's index. */
  indexAttribute: string;
  /** Scrolled into view, the least that shows it, whenever it or `rows` change. */
  keptInView: number;
  rows: unknown;
}

/** The element that scrolls the list and the ancestors about it that scroll. */
function boundsOf(scroller: HTMLElement): HTMLElement[] {
  const bounds = [scroller];
  for (let parent = scrollParentOf(scroller); parent; parent = scrollParentOf(parent)) bounds.push(parent);
  return bounds;
}

// What of the list can be seen: the part of each bound's inside and of the window they share.
// Null where nothing is laid out.
function viewOf(list: HTMLElement, bounds: readonly HTMLElement[]): View | null {
  if (!bounds[0] || bounds[0].clientHeight <= 0) return null;
  let top = 0;
  let bottom = window.innerHeight;
  let reach = window.innerHeight;
  for (const bound of bounds) {
    if (bound.clientHeight <= 0) continue;
    const inside = bound.getBoundingClientRect().top + bound.clientTop;
    top = Math.max(top, inside);
    bottom = Math.min(bottom, inside + bound.clientHeight);
    reach = Math.min(reach, bound.clientHeight);
  }
  const listTop = list.getBoundingClientRect().top;
  return { top: top - listTop, height: Math.max(0, bottom - top), reach };
}

function sameView(a: View | null, b: View | null): boolean {
  if (a === null || b === null) return a === b;
  return Math.abs(a.top - b.top) < 0.5 && Math.abs(a.height - b.height) < 0.5 && Math.abs(a.reach - b.reach) < 0.5;
}

// offsets[i] is row i's top; offsets[count] the list's height. Rows not measured (0) count as
// the estimate.
function offsetsOf(heights: Float64Array, count: number, estimate: number): Float64Array {
  const offsets = new Float64Array(count + 1);
  for (let i = 0; i < count; i += 1) offsets[i + 1] = offsets[i] + (heights[i] || estimate);
  return offsets;
}

// The first row from `from` on whose bottom is past `y` (or at it, with `orAt`); else the last row.
function rowEndingAfter(offsets: Float64Array, from: number, y: number, orAt: boolean): number {
  let low = from;
  let high = offsets.length - 2;
  while (low < high) {
    const middle = (low + high) >> 1;
    const bottom = offsets[middle + 1];
    if (bottom > y || (orAt && bottom === y)) high = middle;
    else low = middle + 1;
  }
  return low;
}

function windowOf(offsets: Float64Array, view: View | null): { first: number; last: number } {
  const count = offsets.length - 1;
  // Nothing laid out (yet): every row.
  if (!view) return { first: 0, last: count - 1 };
  const from = view.top - view.reach * OVERSCAN;
  const to = view.top + view.height + view.reach * OVERSCAN;
  const first = rowEndingAfter(offsets, 0, from, false);
  return { first, last: rowEndingAfter(offsets, first, to, true) };
}

export function useMeasuredRows({
  scrollerRef,
  listRef,
  count,
  estimate,
  indexAttribute,
  keptInView,
  rows,
}: MeasuredRowsOptions): MeasuredRows {
  // Dense and typed: a long list (a 10 MB document's map) is summed again after each measure.
  const heights = useRef(new Float64Array(0));
  const measures = useRef(0);
  const summed = useRef<{ offsets: Float64Array; count: number; estimate: number; measures: number } | null>(null);
  const [view, setView] = useState<View | null>(null);
  const [, setMeasured] = useState(0);
  const pendingScroll = useRef<number | null>(null);
  const rowSizes = useRef<ResizeObserver | null>(null);
  const watched = useRef(new Set<HTMLElement>());
  const boundsRef = useRef<HTMLElement[]>([]);

  if (heights.current.length < count) {
    const grown = new Float64Array(count);
    grown.set(heights.current);
    heights.current = grown;
  }
  const offsetsNow = () => {
    const last = summed.current;
    if (last && last.count === count && last.estimate === estimate && last.measures === measures.current)
      return last.offsets;
    const offsets = offsetsOf(heights.current, count, estimate);
    summed.current = { offsets, count, estimate, measures: measures.current };
    return offsets;
  };
  const hasRows = count > 0;
  const offsets = offsetsNow();
  const { first, last } = hasRows ? windowOf(offsets, view) : { first: 0, last: -1 };

  // Records drawn rows' heights; true when one changed.
  const record = useCallback(
    (measured: Iterable<[HTMLElement, number]>) => {
      let changed = false;
      for (const [row, height] of measured) {
        const index = Number(row.getAttribute(indexAttribute));
        if (
          height > 0 &&
          row.isConnected &&
          index < heights.current.length &&
          Math.abs(heights.current[index] - height) >= 0.5
        ) {
          heights.current[index] = height;
          changed = true;
        }
      }
      if (changed) measures.current += 1;
      return changed;
    },
    [indexAttribute],
  );

  useLayoutEffect(() => {
    const scroller = scrollerRef.current;
    const list = listRef.current;
    if (!scroller || !list) return undefined;
    const bounds = boundsOf(scroller);
    boundsRef.current = bounds;
    const update = () =>
      setView((old) => {
        const now = viewOf(list, bounds);
        return sameView(old, now) ? old : now;
      });
    update();
    for (const bound of bounds) bound.addEventListener('scroll', update, { passive: true });
    window.addEventListener('resize', update);
    const stop = () => {
      for (const bound of bounds) bound.removeEventListener('scroll', update);
      window.removeEventListener('resize', update);
    };
    if (typeof ResizeObserver === 'undefined') return stop;
    // Sizes are reported once laid out, so an answer's rows are measured without a layout of
    // their own and any correction comes with the next drawing.
    const sizes = new ResizeObserver(update);
    for (const bound of bounds) sizes.observe(bound);
    const rowsSized = new ResizeObserver((entries) => {
      const measured = entries.map((entry): [HTMLElement, number] => [
        entry.target as HTMLElement,
        entry.borderBoxSize?.[0]?.blockSize ?? (entry.target as HTMLElement).offsetHeight,
      ]);
      if (record(measured)) setMeasured((n) => n + 1);
    });
    rowSizes.current = rowsSized;
    return () => {
      stop();
      sizes.disconnect();
      rowsSized.disconnect();
      rowSizes.current = null;
      watched.current = new Set();
    };
  }, [scrollerRef, listRef, record, hasRows]);

  useLayoutEffect(() => {
    pendingScroll.current = keptInView;
  }, [keptInView, rows]);

  // After each drawing: watch the drawn rows' sizes, then bring the kept row into view.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- after every drawing; its updates settle
  useLayoutEffect(() => {
    const scroller = scrollerRef.current;
    const list = listRef.current;
    if (!scroller || !list) return;
    const drawnRows = list.querySelectorAll<HTMLElement>(`[${indexAttribute}]`);
    let changed = false;
    const sizes = rowSizes.current;
    if (sizes) {
      const now = new Set(drawnRows);
      for (const row of watched.current) if (!now.has(row)) sizes.unobserve(row);
      for (const row of now) if (!watched.current.has(row)) sizes.observe(row);
      watched.current = now;
    } else {
      changed = record(Array.from(drawnRows, (row): [HTMLElement, number] => [row, row.offsetHeight]));
    }
    const target = pendingScroll.current;
    if (target === null || target >= count || !view || view.height <= 0) {
      // Kept for when the view is known.
      if (target !== null && target >= count) pendingScroll.current = null;
      if (changed) setMeasured((n) => n + 1);
      return;
    }
    const at = offsetsNow();
    const top = at[target];
    const bottom = at[target + 1];
    let shift = 0;
    if (top < view.top) shift = top - view.top;
    else if (bottom > view.top + view.height) shift = bottom - view.top - view.height;
    if (shift !== 0) {
      scroller.scrollTop += shift;
      // A scroll held at its end moves nothing: the same view renders nothing again.
      const moved = viewOf(list, boundsRef.current);
      setView((old) => (sameView(old, moved) ? old : moved));
    } else if (changed) {
      setMeasured((n) => n + 1);
    }
    // Done once the row is drawn and measured in place; else again after the next drawing.
    if (target >= first && target <= last && heights.current[target] > 0 && !changed && shift === 0) {
      pendingScroll.current = null;
    }
  });

  return {
    first,
    last,
    before: hasRows ? offsets[first] : 0,
    after: hasRows ? offsets[count] - offsets[last + 1] : 0,
  };
}
