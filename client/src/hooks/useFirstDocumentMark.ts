import { useEffect, useState } from 'react';
import { markOnce } from '../lib/performanceMarks';

/** The first document of this page load is in the page: committed, then drawn. */
export const DOCUMENT_SHOWN_MARK = 'vorlin:document-shown';
export const DOCUMENT_RENDERED_MARK = 'vorlin:document-rendered';

/** True once the shown document has been drawn; false again while none is shown. */
export function useFirstDocumentMark(shown: boolean): boolean {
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
        setDrawn(true);
      });
    });
    return () => cancelAnimationFrame(frame);
  }, [shown]);
  return drawn;
}
