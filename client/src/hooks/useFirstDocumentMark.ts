import { useEffect } from 'react';
import { markOnce } from '../lib/performanceMarks';

/** The first document of this page load is in the page: committed, then drawn. */
export const DOCUMENT_SHOWN_MARK = 'vorlin:document-shown';
export const DOCUMENT_RENDERED_MARK = 'vorlin:document-rendered';

export function useFirstDocumentMark(shown: boolean): void {
  useEffect(() => {
    if (!shown) return;
    markOnce(DOCUMENT_SHOWN_MARK);
    requestAnimationFrame(() => requestAnimationFrame(() => markOnce(DOCUMENT_RENDERED_MARK)));
  }, [shown]);
}
