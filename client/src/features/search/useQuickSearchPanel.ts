// The open quick search dialog: the typed query, its ranked results, the selection and the keys.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { buildSearchQuery, type SearchOptions, type SearchQuery } from './quickSearch';
import { isEditableTarget } from '../../shared/shortcuts';
import type { QuickSearch, QuickSearchResult } from './useQuickSearch';

export interface QuickSearchPanel {
  query: string;
  /** The query the shown results belong to; it trails the typing until the search answers. */
  shownQuery: string;
  /** The texts are still being read: there are no results yet. */
  preparing: boolean;
  searchQuery: SearchQuery | null;
  results: QuickSearchResult[];
  selectedIndex: number;
  inputRef: React.RefObject<HTMLInputElement>;
  setQuery: (text: string) => void;
  select: (index: number) => void;
  toggleExact: () => void;
  toggleCaseSensitive: () => void;
  openResult: (result: QuickSearchResult | undefined) => void;
}

interface Shown {
  text: string;
  exact: boolean;
  caseSensitive: boolean;
  results: QuickSearchResult[];
}

const askKey = (version: number, text: string, options: SearchOptions) =>
  `${version}|${options.exact}|${options.caseSensitive}|${text}`;

export function useQuickSearchPanel(search: QuickSearch): QuickSearchPanel {
  const { exact, caseSensitive, client, status } = search;
  const [query, setQueryText] = useState('');
  const [rawIndex, setSelectedIndex] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);
  const ready = status.state === 'ready';
  const version = status.state === 'ready' ? status.version : 0;

  // The input follows every keystroke at once; the search runs off the page's thread and its
  // answer replaces the results when it comes, unless a later keystroke asked again meanwhile.
  const [shown, setShown] = useState<Shown>({ text: '', exact, caseSensitive, results: [] });
  // A keystroke asks from its input event, so the request travels while the dialog renders; the
  // effect that follows takes that request up instead of asking again.
  const asking = useRef({ client, ready, version, query, exact, caseSensitive });
  asking.current = { client, ready, version, query, exact, caseSensitive };
  const asked = useRef<{ key: string; answer: Promise<QuickSearchResult[] | null> } | null>(null);
  const askNow = useCallback((text: string) => {
    const now = asking.current;
    if (!now.ready || text === now.query) return;
    const options = { exact: now.exact, caseSensitive: now.caseSensitive };
    asked.current = { key: askKey(now.version, text, options), answer: now.client.search(text, options) };
  }, []);
  useEffect(() => {
    if (!ready) return undefined;
    let current = true;
    const key = askKey(version, query, { exact, caseSensitive });
    const early = asked.current?.key === key ? asked.current.answer : null;
    asked.current = null;
    void (early ?? client.search(query, { exact, caseSensitive })).then((results) => {
      // Drawn at once, not after whatever the page queued meanwhile: it is the answer awaited.
      if (current && results) flushSync(() => setShown({ text: query, exact, caseSensitive, results }));
    });
    return () => {
      current = false;
    };
  }, [client, ready, version, query, exact, caseSensitive]);
  const shownQuery = shown.text;
  const results = shown.results;
  const searchQuery = useMemo(
    () => buildSearchQuery(shown.text, { exact: shown.exact, caseSensitive: shown.caseSensitive }),
    [shown],
  );
  // A list that shrank keeps the selection on its last row.
  const selectedIndex = Math.min(rawIndex, Math.max(0, results.length - 1));

  // On opening: focus and select the input, unless the user got there first and is typing.
  useEffect(() => {
    const frame = window.requestAnimationFrame(() => {
      const input = inputRef.current;
      if (!input || document.activeElement === input) return;
      input.focus();
      input.select();
    });
    return () => window.cancelAnimationFrame(frame);
  }, []);
  const focusInput = useCallback(() => inputRef.current?.focus(), []);

  const setQuery = useCallback(
    (text: string) => {
      askNow(text);
      setQueryText(text);
      setSelectedIndex(0);
    },
    [askNow],
  );

  const toggleExact = useCallback(() => {
    search.toggleExact();
    setSelectedIndex(0);
    focusInput();
  }, [search, focusInput]);

  const toggleCaseSensitive = useCallback(() => {
    search.toggleCaseSensitive();
    setSelectedIndex(0);
    focusInput();
  }, [search, focusInput]);

  // What is on screen, for the key handler: taken at commit, as a deferred rendering may be
  // started and dropped again.
  const latest = useRef({ typed: query, query: shownQuery, results, selectedIndex, search, ready });
  useLayoutEffect(() => {
    latest.current = { typed: query, query: shownQuery, results, selectedIndex, search, ready };
  });

  const openResult = useCallback((result: QuickSearchResult | undefined) => {
    const current = latest.current;
    current.search.openResult(result, current.query);
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        // The dialog is on top: Escape closes it and nothing beneath (a full screen) hears it.
        event.preventDefault();
        event.stopPropagation();
        latest.current.search.close();
        return;
      }
      // By physical key: with Alt held the layout may give another character.
      if (event.altKey && !event.ctrlKey && !event.metaKey && (event.code === 'KeyC' || event.code === 'KeyE')) {
        event.preventDefault();
        if (event.code === 'KeyC') toggleCaseSensitive();
        else toggleExact();
        return;
      }
      if (event.target !== inputRef.current && isEditableTarget(event.target)) return;
      const { results: shown, selectedIndex: selected } = latest.current;
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        if (shown.length === 0) return;
        const step = event.key === 'ArrowDown' ? 1 : -1;
        setSelectedIndex((((selected + step) % shown.length) + shown.length) % shown.length);
      } else if (event.key === 'Enter') {
        event.preventDefault();
        const current = latest.current;
        if (current.typed === current.query) {
          openResult(shown[selected]);
          return;
        }
        // Enter came before the results of the last keystrokes were shown: open the first
        // result of what was typed, which is what the list is about to show selected.
        if (!current.ready) return;
        const { typed, search: owner } = current;
        void owner.client.search(typed, { exact: owner.exact, caseSensitive: owner.caseSensitive }).then((found) => {
          if (found && latest.current.typed === typed) owner.openResult(found[0], typed);
        });
      }
    };
    // In the capture phase, ahead of the page's own listeners on the window.
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [toggleCaseSensitive, toggleExact, openResult]);

  return {
    query,
    shownQuery,
    preparing: !ready,
    searchQuery,
    results,
    selectedIndex,
    inputRef,
    setQuery,
    select: setSelectedIndex,
    toggleExact,
    toggleCaseSensitive,
    openResult,
  };
}
