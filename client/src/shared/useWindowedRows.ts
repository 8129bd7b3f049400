// Which rows of a long list of rows of one height lie in view of the element that scrolls it:
// only those are drawn. Also scrolls a row into view.
import { useCallback, useLayoutEffect, useState, type RefObject } from 'react';

// Drawn beyond each edge, so that a fast scroll rarely shows an empty strip.
const OVERSCAN = 12;
// Before the viewport is known (or where nothing is laid out) this many rows are drawn.
const UNMEASURED_ROWS = 80;

export interface RowWindow {
  first: number;
  last: number;
}

/** The nearest ancestor that scrolls. */
export function scrollParentOf(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    const { overflowY } = getComputedStyle(parent);
    if (overflowY === 'auto' || overflowY === 'scroll') return parent;
  }
  return null;
}

interface Measure {
  /** The list's top inside the scrolled content. */
  offset: number;
  scrollTop: number;
  height: number;
}

function measure(list: HTMLElement, scroller: HTMLElement): Measure {
  const offset = list.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop;
  return { offset, scrollTop: scroller.scrollTop, height: scroller.clientHeight };
}

function windowOf(count: number, rowHeight: number, view: Measure | null): RowWindow {
  if (!view || view.height <= 0) return { first: 0, last: Math.min(count, UNMEASURED_ROWS) - 1 };
  const top = Math.floor((view.scrollTop - view.offset) / rowHeight) - OVERSCAN;
  const bottom = Math.ceil((view.scrollTop - view.offset + view.height) / rowHeight) + OVERSCAN;
  const first = Math.max(0, Math.min(top, count - 1));
  return { first, last: Math.max(first, Math.min(count - 1, bottom)) };
}

export function useWindowedRows(
  listRef: RefObject<HTMLElement>,
  count: number,
  rowHeight: number,
): { window: RowWindow; scrollToRow: (index: number) => void } {
  const [view, setView] = useState<Measure | null>(null);

  useLayoutEffect(() => {
    const list = listRef.current;
    const scroller = list && scrollParentOf(list);
    if (!list || !scroller) return undefined;
    const update = () => setView(measure(list, scroller));
    update();
    scroller.addEventListener('scroll', update, { passive: true });
    window.addEventListener('resize', update);
    const resizes = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(update);
    resizes?.observe(scroller);
    return () => {
      scroller.removeEventListener('scroll', update);
      window.removeEventListener('resize', update);
      resizes?.disconnect();
    };
  }, [listRef, count]);

  // Moves the scroller the least that shows the whole row.
  const scrollToRow = useCallback(
    (index: number) => {
      const list = listRef.current;
      const scroller = list && scrollParentOf(list);
      if (!list || !scroller) return;
      const now = measure(list, scroller);
      if (now.height <= 0) return;
      const top = now.offset + index * rowHeight;
      if (top < now.scrollTop) scroller.scrollTop = top;
      else if (top + rowHeight > now.scrollTop + now.height) scroller.scrollTop = top + rowHeight - now.height;
      setView(measure(list, scroller));
    },
    [listRef, rowHeight],
  );

  return { window: windowOf(count, rowHeight, view), scrollToRow };
}
