import { useCallback, useEffect, useRef, type MouseEvent, type RefObject } from 'react';

// Drag to pan: the content's scroll offsets follow the pointer until the button is released.
export function usePanning(contentRef: RefObject<HTMLElement>) {
  const stopRef = useRef<(() => void) | null>(null);
  useEffect(() => () => stopRef.current?.(), []);

  return useCallback(
    (event: MouseEvent<HTMLElement>) => {
      const content = contentRef.current;
      if (event.button !== 0 || !content) return;
      event.preventDefault();
      const start = { x: event.clientX, y: event.clientY, left: content.scrollLeft, top: content.scrollTop };
      content.classList.add('is-panning');
      const move = (moved: globalThis.MouseEvent) => {
        content.scrollLeft = start.left - (moved.clientX - start.x);
        content.scrollTop = start.top - (moved.clientY - start.y);
      };
      const end = () => {
        content.classList.remove('is-panning');
        window.removeEventListener('mousemove', move);
        window.removeEventListener('mouseup', end);
        stopRef.current = null;
      };
      stopRef.current?.();
      window.addEventListener('mousemove', move);
      window.addEventListener('mouseup', end);
      stopRef.current = end;
    },
    [contentRef],
  );
}
