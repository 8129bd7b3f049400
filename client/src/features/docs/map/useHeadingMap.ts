import { useEffect, useMemo, useRef, useState } from 'react';
import { runInSlices } from '../../../shared/backgroundSlices';
import { buildHeadingMap, HeadingMapBuild, type HeadingMap } from '../../markdown/headings/headingMap';
import type { HeadingEntry } from '../../markdown/headings/headings';

// Up to this many headings the map is made at once, in a few milliseconds.
const AT_ONCE_HEADINGS = 4000;

const NO_MAP = buildHeadingMap([]);

/**
 * The map of these headings. Many are gone through in slices; until they all are, the map stays
 * the last one shown (for a new document, that of no headings, as while its headings are found).
 */
export function useHeadingMap(headings: readonly HeadingEntry[]): HeadingMap {
  const atOnce = headings.length <= AT_ONCE_HEADINGS;
  const now = useMemo(() => (atOnce ? buildHeadingMap(headings) : null), [atOnce, headings]);
  const [made, setMade] = useState<HeadingMap | null>(null);
  const shown = useRef(NO_MAP);
  const map = now ?? (made?.headings === headings ? made : shown.current);
  useEffect(() => {
    shown.current = map;
  });
  useEffect(() => {
    if (atOnce) return undefined;
    const build = new HeadingMapBuild(headings);
    return runInSlices(
      (deadline) => build.advance(deadline),
      () => setMade(build.map),
    );
  }, [atOnce, headings]);
  return map;
}
