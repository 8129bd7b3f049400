import { useCallback, useEffect, useRef, useState } from 'react';

export type CopyState = 'idle' | 'copied' | 'failed';

const COPY_STATE_MS = 1800;

// Copies a text to the clipboard; the outcome shows for a moment and then clears.
export function useCopyState() {
  const [state, setState] = useState<CopyState>('idle');
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const show = useCallback((next: CopyState) => {
    setState(next);
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => setState('idle'), COPY_STATE_MS);
  }, []);

  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );

  const copy = useCallback(
    async (text: string | null | undefined) => {
      const clipboard = typeof navigator !== 'undefined' ? navigator.clipboard : undefined;
      if (!text || !clipboard || typeof clipboard.writeText !== 'function') {
        show('failed');
        return;
      }
      try {
        await clipboard.writeText(text);
        show('copied');
      } catch {
        show('failed');
      }
    },
    [show],
  );

  return { state, copy };
}
