import { useLayoutEffect, useState, type RefObject } from 'react';

// The top bar's drawn height. In a narrow window it wraps and grows beyond --topbar-height;
// what floats below it (the sidebar panel, the toggle) must start under its real edge.
export function useTopbarHeight(container: RefObject<HTMLElement>): number | null {
  const [height, setHeight] = useState<number | null>(null);

  useLayoutEffect(() => {
    const topbar = container.current?.querySelector<HTMLElement>('.dashboard-topbar');
    if (!topbar || typeof ResizeObserver === 'undefined') return undefined;
    const measure = () => setHeight(Math.round(topbar.getBoundingClientRect().height));
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(topbar);
    return () => observer.disconnect();
  }, [container]);

  return height;
}
