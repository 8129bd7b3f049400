import { useEffect, useState } from 'react';
import { DOCUMENT_RENDERED_MARK, DOCUMENT_SHOWN_MARK, markOnce } from '../../shared/performanceMarks';
import { useLatest } from '../../shared/useLatest';

/**
 * True once the shown document has been drawn; false again while none is shown. `onDrawn` is
 * called in the frame that finds it drawn, before anything renders on that account.
 */
export function useFirstDocumentMark(shown: boolean, onDrawn?: () => void): boolean {
  const drawnHandler = useLatest(onDrawn);
  const [drawn, setDrawn] = useState(false);
  useEffect(() => {
    if (!shown) {
      setDrawn(false);
      return undefined;
    }
    markOnce(DOCUMENT_SHOWN_MARK);
    let frame = requestAnimationFrame(() => {
      frame = requestAnimationFrame(() => {
        markOnce(DOCUMENT_RENDERED_MARK);
        drawnHandler.current?.();
        setDrawn(true);
      });
    });
    return () => cancelAnimationFrame(frame);
  }, [shown, drawnHandler]);
  return drawn;
}
