import { useCallback, useEffect, useState } from 'react';
import { safeDecode } from '../../../shared/bridge/docPaths';
import { scrollHeadingIntoContainer, withHeadingElement } from '../../markdown/headings/headingScroll';

function locationHash(): string {
  return typeof window === 'undefined' ? '' : safeDecode(window.location.hash.slice(1));
}

interface HeadingNavigationOptions {
  path: string;
  /** False while the document loads; the hash is followed again once it has rendered. */
  ready: boolean;
  scrollContainer: HTMLElement | null;
  renderedContainer: HTMLElement | null;
  onActiveHeading: (id: string) => void;
}

// Jumps from the document map, and the location's hash followed into the rendered document.
export function useHeadingNavigation({
  path,
  ready,
  scrollContainer,
  renderedContainer,
  onActiveHeading,
}: HeadingNavigationOptions) {
  const [hash, setHash] = useState(locationHash);

  useEffect(() => {
    const onHashChange = () => setHash(locationHash());
    window.addEventListener('hashchange', onHashChange);
    return () => window.removeEventListener('hashchange', onHashChange);
  }, []);

  useEffect(() => {
    setHash(locationHash());
  }, [path]);

  useEffect(() => {
    if (!hash || !ready || !scrollContainer || !renderedContainer) return undefined;
    let live = true;
    const frame = window.requestAnimationFrame(() => {
      withHeadingElement(renderedContainer, hash, (element) => {
        if (!live) return;
        scrollHeadingIntoContainer(element, scrollContainer);
        onActiveHeading(hash);
      });
    });
    return () => {
      live = false;
      window.cancelAnimationFrame(frame);
    };
  }, [hash, path, ready, scrollContainer, renderedContainer, onActiveHeading]);

  const jumpToHeading = useCallback(
    (id: string) => {
      const inDocument =
        scrollContainer !== null &&
        withHeadingElement(renderedContainer, id, (element) => scrollHeadingIntoContainer(element, scrollContainer));
      if (!inDocument) document.getElementById(id)?.scrollIntoView({ behavior: 'smooth', block: 'start' });
      if (window.location.hash !== `#${id}`) {
        // Same entry: the router's own state stays, so back and forward are not disturbed.
        window.history.replaceState(window.history.state, '', `#${id}`);
      }
      setHash(id);
      onActiveHeading(id);
    },
    [renderedContainer, scrollContainer, onActiveHeading],
  );

  return { hash, jumpToHeading };
}
