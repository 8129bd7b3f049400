import { useEffect, useState } from 'react';

const BODY_CLASS = 'markdown-view-fullscreen';

// Reading full screen hides the frame around the document; Escape leaves it.
export function useReadingFullscreen() {
  const [readingFullscreen, setReadingFullscreen] = useState(false);

  useEffect(() => {
    if (!readingFullscreen) return undefined;
    document.body.classList.add(BODY_CLASS);
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setReadingFullscreen(false);
    };
    window.addEventListener('keydown', onKey);
    return () => {
      document.body.classList.remove(BODY_CLASS);
      window.removeEventListener('keydown', onKey);
    };
  }, [readingFullscreen]);

  return [readingFullscreen, setReadingFullscreen] as const;
}
