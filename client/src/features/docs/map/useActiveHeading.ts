import { useEffect, useState } from 'react';
import type { HeadingEntry } from '../../markdown/headings/headings';
import { activeHeadingIn } from '../../markdown/headings/headingScroll';

// The heading the document map marks, following the scroll of the column that shows the document.
export function useActiveHeading(
  headings: HeadingEntry[],
  path: string,
  scrollContainer: HTMLElement | null,
  renderedContainer: HTMLElement | null,
) {
  const firstId = headings[0]?.id ?? '';
  const [activeHeadingId, setActiveHeadingId] = useState(firstId);

  useEffect(() => {
    setActiveHeadingId(firstId);
  }, [headings, path, firstId]);

  useEffect(() => {
    if (headings.length === 0 || !scrollContainer || !renderedContainer) return undefined;
    const track = () => setActiveHeadingId(activeHeadingIn(scrollContainer, renderedContainer, firstId));
    scrollContainer.addEventListener('scroll', track, { passive: true });
    window.addEventListener('resize', track);
    return () => {
      scrollContainer.removeEventListener('scroll', track);
      window.removeEventListener('resize', track);
    };
  }, [headings, firstId, scrollContainer, renderedContainer]);

  return [activeHeadingId, setActiveHeadingId] as const;
}
