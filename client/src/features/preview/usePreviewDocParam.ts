// While the preview shows a document, the page's URL names it in the query parameter "doc", so
// the page can reopen the preview after a reload or a move through the history.
import { useEffect, useRef } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';

export const PREVIEW_DOC_PARAM = 'doc';

function searchText(params: URLSearchParams): string {
  const text = params.toString();
  return text === '' ? '' : `?${text}`;
}

/** The query text without "doc"; no "?" is left when nothing else remains. */
export function searchWithoutPreviewDoc(search: string): string {
  const params = new URLSearchParams(search);
  params.delete(PREVIEW_DOC_PARAM);
  return searchText(params);
}

export function usePreviewDocParam(shownPath: string): void {
  const location = useLocation();
  const navigate = useNavigate();
  const latest = useRef(location);
  latest.current = location;
  const written = useRef(false);

  useEffect(() => {
    if (!shownPath) return undefined;
    const { pathname, search } = latest.current;
    try {
      const params = new URLSearchParams(search);
      if (params.get(PREVIEW_DOC_PARAM) !== shownPath) {
        params.set(PREVIEW_DOC_PARAM, shownPath);
        navigate({ pathname, search: searchText(params) });
        written.current = true;
      }
    } catch {
      // A query that cannot be handled leaves the URL as it is.
    }
    return () => {
      if (!written.current) return;
      try {
        navigate({ pathname, search: searchWithoutPreviewDoc(search) }, { replace: true });
      } catch {
        // As above.
      }
    };
  }, [shownPath, navigate]);
}
