// Find in document on the Documentation page: the query, the matching source lines, the marks in
// the rendered container, the current match and the jump that quick search hands over.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { chunkWindowIn } from '../markdown/chunks/chunkWindowHandle';
import { findLineMatches, normalizeFindQuery, type LineMatch } from './findInDocument';
import { FindMarker } from './findMarker';

export const PENDING_JUMP_FRAMES = 30;

/** Set when a quick-search result is opened; consumed once its document shows marks. */
export interface PendingJump {
  path: string;
  query: string;
  occurrence: number;
  applied: boolean;
}

export interface DocumentFindOptions {
  /** The open document's path; a new one starts find afresh. */
  path: string;
  /** The text on screen (the loaded content, or the editor text while editing). */
  text: string;
  /** The document is loading: a jump waits. */
  loading: boolean;
  /** The element that holds the rendered document, and the one that scrolls it. */
  container: HTMLElement | null;
  scrollContainer: HTMLElement | null;
  /** A jump shows the find box: the page expands the document map. */
  onRevealFind?: () => void;
}

export interface DocumentFind {
  findQuery: string;
  setFindQuery: (query: string) => void;
  matches: LineMatch[];
  activeMatchIndex: number;
  selectMatch: (index: number) => void;
  stepMatch: (direction: 1 | -1) => void;
  /** Opens the document's matching text at an occurrence, once its marks exist. */
  setPendingJump: (jump: Omit<PendingJump, 'applied'> | null) => void;
  marker: FindMarker;
  searchInputRef: React.RefObject<HTMLInputElement>;
}

export function useDocumentFind(options: DocumentFindOptions): DocumentFind {
  const { path, text, loading, container, scrollContainer } = options;
  const [findQuery, setQuery] = useState('');
  const [activeMatchIndex, setActiveMatchIndex] = useState(0);
  const [pendingJump, setJump] = useState<PendingJump | null>(null);
  const [marker] = useState(() => new FindMarker());
  const searchInputRef = useRef<HTMLInputElement>(null);
  const normalised = normalizeFindQuery(findQuery);
  const matches = useMemo(() => findLineMatches(text, findQuery), [text, findQuery]);

  const revealRef = useRef(options.onRevealFind);
  revealRef.current = options.onRevealFind;
  const scrollRef = useRef(scrollContainer);
  scrollRef.current = scrollContainer;
  const latest = useRef({ container, matches });
  latest.current = { container, matches };

  // Makes a match current and optionally scrolls to it. In a long document only the chunks near
  // the view are in the page: the match's chunk comes in first, and the match is the one of that
  // chunk's marks that its place among the chunk's matches says.
  const showMatch = useCallback(
    (index: number, scroll: boolean) => {
      const { container: shown, matches: found } = latest.current;
      const chunks = chunkWindowIn(shown);
      const match = found[index];
      if (!chunks || !match) {
        marker.setActive(index, scroll ? scrollRef.current : null);
        return;
      }
      const chunk = chunks.chunkOf(match.lineNumber, match.start);
      let within = 0;
      for (let before = index - 1; before >= 0; before -= 1) {
        if (chunks.chunkOf(found[before].lineNumber, found[before].start) !== chunk) break;
        within += 1;
      }
      const pick = (marks: readonly HTMLElement[]) => {
        const box = chunks.box(chunk);
        if (!box) return -1;
        const own = marks.filter((mark) => box.contains(mark));
        const mark = own[Math.min(within, own.length - 1)];
        return mark ? marks.indexOf(mark) : -1;
      };
      if (!scroll) {
        marker.setActivePick(pick);
        return;
      }
      chunks.reveal(chunk, () => marker.setActivePick(pick, scrollRef.current));
    },
    [marker],
  );

  // A new document starts without a query (state, not a ref: a rendering may be dropped).
  const [shownPath, setShownPath] = useState(path);
  if (shownPath !== path) {
    setShownPath(path);
    if (findQuery !== '' && !(pendingJump && pendingJump.path === path)) setQuery('');
    if (activeMatchIndex !== 0) setActiveMatchIndex(0);
  }

  useLayoutEffect(() => {
    marker.update(container, normalised);
  }, [marker, container, normalised]);

  // The page goes away: no marks and no observer stay behind.
  useEffect(() => () => marker.stop(), [marker]);

  // The current mark follows the index and the query, and is scrolled to.
  useLayoutEffect(() => {
    showMatch(activeMatchIndex, true);
  }, [showMatch, activeMatchIndex, normalised]);

  const setFindQuery = useCallback((query: string) => {
    setQuery(query);
    setActiveMatchIndex(0);
  }, []);

  const selectMatch = useCallback(
    (index: number) => {
      setActiveMatchIndex(index);
      // Choosing the current match again still brings it back into view.
      showMatch(index, true);
    },
    [showMatch],
  );

  const count = matches.length;
  const stepMatch = useCallback(
    (direction: 1 | -1) => {
      if (count === 0) return;
      setActiveMatchIndex((index) => (((index + direction) % count) + count) % count);
    },
    [count],
  );

  const setPendingJump = useCallback((jump: Omit<PendingJump, 'applied'> | null) => {
    setJump(jump ? { ...jump, applied: false } : null);
  }, []);

  // Hand the jump to the find box once its document is the open one.
  useEffect(() => {
    if (!pendingJump) return;
    if (!pendingJump.applied) {
      if (pendingJump.path !== path) return;
      revealRef.current?.();
      setQuery(pendingJump.query);
      setActiveMatchIndex(pendingJump.occurrence);
      setJump({ ...pendingJump, applied: true });
      return;
    }
    if (pendingJump.path !== path || normalizeFindQuery(pendingJump.query) !== normalised) {
      setJump(null);
    }
  }, [pendingJump, path, normalised]);

  // An applied jump waits for the marks of its document, a frame at a time, then scrolls to them.
  const jumpReady = pendingJump?.applied === true && !loading && text !== '';
  useEffect(() => {
    if (!jumpReady || !pendingJump) return undefined;
    let frames = 0;
    let frame = 0;
    const attempt = () => {
      const marks = marker.marks;
      const windowed = chunkWindowIn(latest.current.container) !== null;
      // A long document's occurrence may be in a chunk out of the page: it counts among the matches.
      const count = windowed ? latest.current.matches.length : marks.length;
      if (marks.length > 0 || (windowed && count > 0)) {
        const index = Math.min(pendingJump.occurrence, count - 1);
        setActiveMatchIndex(index);
        showMatch(index, true);
        setJump(null);
        return;
      }
      frames += 1;
      if (frames >= PENDING_JUMP_FRAMES) {
        setJump(null);
        return;
      }
      frame = window.requestAnimationFrame(attempt);
    };
    frame = window.requestAnimationFrame(attempt);
    return () => window.cancelAnimationFrame(frame);
  }, [jumpReady, pendingJump, marker, showMatch]);

  return {
    findQuery,
    setFindQuery,
    matches,
    activeMatchIndex,
    selectMatch,
    stepMatch,
    setPendingJump,
    marker,
    searchInputRef,
  };
}
