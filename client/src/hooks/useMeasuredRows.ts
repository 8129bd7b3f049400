// Which rows of a list of rows of different heights lie in view of the element that scrolls it:
// only those are drawn, with padding standing in for the others. Rows are measured as they are
// drawn; those never drawn count as the estimate. Keeps one row (the selected one) in view.
import { useLayoutEffect, useRef, useState, type RefObject } from 'react';

// Drawn beyond each edge, as a share of the view's height.
const OVERSCAN = 0.5;

export interface MeasuredRows {
  first: number;
  last: number;
  /** Padding for the rows not drawn above and below. */
  before: number;
  after: number;
}

interface View {
  /** The view's top and height, from the list's top. */
  top: number;
  height: number;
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

function viewOf(list: HTMLElement, scroller: HTMLElement): View {
  const offset = list.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop;
  return { top: scroller.scrollTop - offset, height: scroller.clientHeight };
}

function sameView(a: View | null, b: View): boolean {
  return a !== null && Math.abs(a.top - b.top) < 0.5 && Math.abs(a.height - b.height) < 0.5;
}

// offsets[i] is row i's top; offsets[count] the list's height.
function offsetsOf(heights: readonly number[], count: number, estimate: number): number[] {
  const offsets = [0];
  for (let i = 0; i < count; i += 1) offsets.push(offsets[i] + (heights[i] ?? estimate));
  return offsets;
}

function windowOf(offsets: readonly number[], view: View | null): { first: number; last: number } {
  const count = offsets.length - 1;
  // Nothing laid out (yet): every row.
  if (!view || view.height <= 0) return { first: 0, last: count - 1 };
  const from = view.top - view.height * OVERSCAN;
  const to = view.top + view.height * (1 + OVERSCAN);
  let first = 0;
  while (first < count - 1 && offsets[first + 1] <= from) first += 1;
  let last = first;
  while (last < count - 1 && offsets[last + 1] < to) last += 1;
  return { first, last };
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
  const heights = useRef<number[]>([]);
  const [view, setView] = useState<View | null>(null);
  const [, setMeasured] = useState(0);
  const pendingScroll = useRef<number | null>(null);

  const offsets = offsetsOf(heights.current, count, estimate);
  const { first, last } = count > 0 ? windowOf(offsets, view) : { first: 0, last: -1 };

  useLayoutEffect(() => {
    const scroller = scrollerRef.current;
    const list = listRef.current;
    if (!scroller) return undefined;
    const update = () => {
      if (list) setView((old) => (sameView(old, viewOf(list, scroller)) ? old : viewOf(list, scroller)));
    };
    update();
    scroller.addEventListener('scroll', update, { passive: true });
    const resizes = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(update);
    resizes?.observe(scroller);
    return () => {
      scroller.removeEventListener('scroll', update);
      resizes?.disconnect();
    };
  }, [scrollerRef, listRef, count > 0]);

  useLayoutEffect(() => {
    pendingScroll.current = keptInView;
  }, [keptInView, rows]);

  // After each drawing: measure the drawn rows, then bring the kept row into view.
  useLayoutEffect(() => {
    const scroller = scrollerRef.current;
    const list = listRef.current;
    if (!scroller || !list) return;
    let changed = false;
    for (const row of list.querySelectorAll<HTMLElement>(`[${indexAttribute}]`)) {
      const index = Number(row.getAttribute(indexAttribute));
      const height = row.offsetHeight;
      if (height > 0 && Math.abs((heights.current[index] ?? -1) - height) >= 0.5) {
        heights.current[index] = height;
        changed = true;
      }
    }
    const now = viewOf(list, scroller);
    const target = pendingScroll.current;
    if (target !== null && target < count && now.height > 0) {
      const at = offsetsOf(heights.current, target + 1, estimate);
      const top = at[target];
      const bottom = at[target + 1];
      let scrollTop = scroller.scrollTop;
      if (top < now.top) scrollTop += top - now.top;
      else if (bottom > now.top + now.height) scrollTop += bottom - now.top - now.height;
      if (scrollTop !== scroller.scrollTop) scroller.scrollTop = scrollTop;
      // Done once the row was drawn at its measured place; else again after the next drawing.
      if (target >= first && target <= last && !changed) pendingScroll.current = null;
    } else {
      pendingScroll.current = null;
    }
    const after = viewOf(list, scroller);
    if (!sameView(view, after)) setView(after);
    else if (changed) setMeasured((n) => n + 1);
  });

  return {
    first,
    last,
    before: count > 0 ? offsets[first] : 0,
    after: count > 0 ? offsets[count] - offsets[last + 1] : 0,
  };
}
