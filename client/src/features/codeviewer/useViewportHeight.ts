// The height of a scroll area, followed while it resizes; 600 until it has been measured.
import { useEffect, useState, type RefObject } from 'react';

export const UNMEASURED_VIEWPORT = 600;

export function useViewportHeight(ref: RefObject<HTMLElement>): number {
  const [height, setHeight] = useState(UNMEASURED_VIEWPORT);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(() => {
      if (element.clientHeight > 0) setHeight(element.clientHeight);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return height;
}
