import { useCallback, useEffect, useRef, useState } from 'react';

// The drawer closes at once and forgets its content after its slide.
const CONTENT_CLEAR_DELAY_MS = 220;

export function useFeatureDrawer<T>() {
  const [item, setItem] = useState<T | null>(null);
  const [open, setOpen] = useState(false);
  const timer = useRef(0);
  const show = useCallback((next: T | null) => {
    window.clearTimeout(timer.current);
    if (next !== null) {
      setItem(next);
      setOpen(true);
      return;
    }
    setOpen(false);
    timer.current = window.setTimeout(() => setItem(null), CONTENT_CLEAR_DELAY_MS);
  }, []);
  useEffect(() => () => window.clearTimeout(timer.current), []);
  return { item, open, show };
}
