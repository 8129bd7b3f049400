import { useEffect, useMemo, useState } from 'react';
import { runInSlices, WHOLE_AT_ONCE_CHARS } from '../../../shared/backgroundSlices';
import { headingScan, type HeadingEntry } from '../../markdown/headings/headings';

const NO_HEADINGS: HeadingEntry[] = [];

/**
 * The headings of the whole text, for the document map and the active heading. A long text's are
 * found in slices after its first screen; meanwhile the list is the last one of the same document
 * (an edit), or none.
 */
export function useDocumentHeadings(text: string, documentKey: string): HeadingEntry[] {
  const atOnce = text.length <= WHOLE_AT_ONCE_CHARS;
  const now = useMemo(() => (atOnce ? headingScan(text).all() : null), [atOnce, text]);
  const [found, setFound] = useState<{ text: string; documentKey: string; headings: HeadingEntry[] } | null>(null);
  useEffect(() => {
    if (atOnce) return undefined;
    const scan = headingScan(text);
    return runInSlices(
      (deadline) => scan.scanTo(Infinity, deadline),
      () => setFound({ text, documentKey, headings: scan.headings }),
    );
  }, [atOnce, text, documentKey]);
  if (now) return now;
  if (found?.text === text || found?.documentKey === documentKey) return found.headings;
  return NO_HEADINGS;
}
