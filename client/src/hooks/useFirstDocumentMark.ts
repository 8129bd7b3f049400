import { useEffect } from 'react';

export const DOCUMENT_RENDERED_MARK = 'vorlin:document-rendered';

let marked = false;

// A performance mark at the second frame after the first document of this page load is on
// screen: the start benchmark reads it.
export function useFirstDocumentMark(shown: boolean): void {
  useEffect(() => {
    if (!shown || marked || typeof performance === 'undefined' || typeof performance.mark !== 'function') return;
    marked = true;
    requestAnimationFrame(() => requestAnimationFrame(() => performance.mark(DOCUMENT_RENDERED_MARK)));
  }, [shown]);
}
