import { useLayoutEffect, useState, type RefObject } from 'react';
import { flushSync } from 'react-dom';

// The top bar's drawn height where it differs from --topbar-height, else null. In a narrow window
// it wraps and grows beyond it; what floats below it (the sidebar panel, the toggle) must start
// under its real edge.
export function useTopbarHeight(container: RefObject<HTMLElement>): number | null {
  const [height, setHeight] = useState<number | null>(null);

  useLayoutEffect(() => {
    const topbar = container.current?.querySelector<HTMLElement>('.dashboard-topbar');
    if (!topbar || typeof ResizeObserver === 'undefined') return undefined;
    // Read where the observer reports it, after the page's layout: measured in the commit, the
    // first layout ran early, and again for the styles the commit's effects changed after it. The
    // declared height needs no offset, nor a render that sets one. Rendered at once, a wrapped top
    // bar's offset is in the same frame.
    const observer = new ResizeObserver(([entry]) => {
      const drawn = Math.round(entry.borderBoxSize?.[0]?.blockSize ?? topbar.getBoundingClientRect().height);
      const declared = parseFloat(getComputedStyle(topbar).getPropertyValue('--topbar-height'));
      flushSync(() => setHeight(drawn === declared ? null : drawn));
    });
    observer.observe(topbar);
    return () => observer.disconnect();
  }, [container]);

  return height;
}
