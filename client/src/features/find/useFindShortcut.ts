// Ctrl+F / Cmd+F shows the document map's find box instead of the web view's own find, while
// the rendered document is on screen.
import { useEffect, useRef } from 'react';

export function useFindShortcut(
  enabled: boolean,
  onReveal: () => void,
  inputRef: React.RefObject<HTMLInputElement>,
): void {
  const revealRef = useRef(onReveal);
  revealRef.current = onReveal;
  useEffect(() => {
    if (!enabled) return undefined;
    let frame = 0;
    const onKeyDown = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
      if (event.key.toLowerCase() !== 'f' && event.code !== 'KeyF') return;
      event.preventDefault();
      revealRef.current();
      window.cancelAnimationFrame(frame);
      frame = window.requestAnimationFrame(() => {
        inputRef.current?.focus();
        inputRef.current?.select();
      });
    };
    window.addEventListener('keydown', onKeyDown);
    return () => {
      window.cancelAnimationFrame(frame);
      window.removeEventListener('keydown', onKeyDown);
    };
  }, [enabled, inputRef]);
}
