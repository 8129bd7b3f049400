// Quick search on the Documentation page: the dialog's state, its ranked results over the file
// list, its keys, and opening a result at the matched text.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { QUICK_SEARCH_EVENT } from '../lib/desktopEvents';
import type { MarkdownFileEntry } from '../lib/markdownFiles';
import {
  buildSearchIndex,
  buildSearchQuery,
  locateMatch,
  searchDocuments,
  type SearchIndex,
  type SearchQuery,
  type SearchResult,
} from '../lib/quickSearch';
import { isEditableTarget } from '../lib/shortcuts';

export interface QuickSearchJump {
  path: string;
  query: string;
  occurrence: number;
}

export interface QuickSearchOptions {
  files: readonly MarkdownFileEntry[];
  /** Moves to a document; false when the user refused to discard unsaved edits. */
  selectDocument: (path: string) => boolean;
  /** The matched text to find in the opened document, or null when nothing was located. */
  onJump: (jump: QuickSearchJump | null) => void;
}

export type QuickSearchResult = SearchResult<MarkdownFileEntry>;

export interface QuickSearch {
  open: boolean;
  query: string;
  exact: boolean;
  caseSensitive: boolean;
  selectedIndex: number;
  searchQuery: SearchQuery | null;
  results: QuickSearchResult[];
  /** All documents of the list. */
  total: number;
  inputRef: React.RefObject<HTMLInputElement>;
  openDialog: () => void;
  close: () => void;
  setQuery: (text: string) => void;
  toggleExact: () => void;
  toggleCaseSensitive: () => void;
  select: (index: number) => void;
  openResult: (result: QuickSearchResult | undefined) => void;
}

function isQuickSearchShortcut(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && !event.altKey && (event.key.toLowerCase() === 'k' || event.code === 'KeyK');
}

export function useQuickSearch({ files, selectDocument, onJump }: QuickSearchOptions): QuickSearch {
  const [open, setOpen] = useState(false);
  const [query, setQueryText] = useState('');
  const [exact, setExact] = useState(false);
  const [caseSensitive, setCaseSensitive] = useState(false);
  const [rawIndex, setSelectedIndex] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);

  // Normalised once per file list, and only once the dialog is used; unchanged files keep what
  // an earlier list prepared, so a refreshed list costs only its changed files.
  const previousIndex = useRef<SearchIndex<MarkdownFileEntry> | null>(null);
  const index = useMemo(() => (open ? buildSearchIndex(files, previousIndex.current) : null), [open, files]);
  if (index) previousIndex.current = index;

  const searchQuery = useMemo(() => buildSearchQuery(query, { exact, caseSensitive }), [query, exact, caseSensitive]);
  const results = useMemo(() => (index ? searchDocuments(index, searchQuery) : []), [index, searchQuery]);
  const selectedIndex = Math.min(rawIndex, Math.max(0, results.length - 1));

  const focusInput = useCallback(() => {
    window.requestAnimationFrame(() => {
      inputRef.current?.focus();
      inputRef.current?.select();
    });
  }, []);

  const openDialog = useCallback(() => {
    setQueryText('');
    setSelectedIndex(0);
    setOpen(true);
    focusInput();
  }, [focusInput]);

  const close = useCallback(() => {
    setOpen(false);
    setQueryText('');
    setSelectedIndex(0);
  }, []);

  const setQuery = useCallback((text: string) => {
    setQueryText(text);
    setSelectedIndex(0);
  }, []);

  const toggleExact = useCallback(() => {
    setExact((on) => !on);
    setSelectedIndex(0);
    focusInput();
  }, [focusInput]);

  const toggleCaseSensitive = useCallback(() => {
    setCaseSensitive((on) => !on);
    setSelectedIndex(0);
    focusInput();
  }, [focusInput]);

  const latest = useRef({ query, searchQuery, selectDocument, onJump });
  latest.current = { query, searchQuery, selectDocument, onJump };

  const openResult = useCallback(
    (result: QuickSearchResult | undefined) => {
      if (!result) return;
      const current = latest.current;
      const location = locateMatch(result.content ?? '', current.searchQuery, current.query);
      // Refusing to discard unsaved edits keeps the dialog open.
      if (!current.selectDocument(result.path)) return;
      close();
      current.onJump(location ? { path: result.path, ...location } : null);
    },
    [close],
  );

  // Ctrl+K / Cmd+K and the menu's Quick Search open the dialog.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isQuickSearchShortcut(event)) return;
      event.preventDefault();
      if (!open) openDialog();
    };
    const onMenu = () => openDialog();
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener(QUICK_SEARCH_EVENT, onMenu);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      window.removeEventListener(QUICK_SEARCH_EVENT, onMenu);
    };
  }, [open, openDialog]);

  const keyState = useRef({ results, selectedIndex });
  keyState.current = { results, selectedIndex };

  useEffect(() => {
    if (!open) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        close();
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
      const { results: shown, selectedIndex: selected } = keyState.current;
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        if (shown.length === 0) return;
        const step = event.key === 'ArrowDown' ? 1 : -1;
        setSelectedIndex((((selected + step) % shown.length) + shown.length) % shown.length);
      } else if (event.key === 'Enter') {
        event.preventDefault();
        openResult(shown[selected]);
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [open, close, toggleCaseSensitive, toggleExact, openResult]);

  return {
    open,
    query,
    exact,
    caseSensitive,
    selectedIndex,
    searchQuery,
    results,
    total: files.length,
    inputRef,
    openDialog,
    close,
    setQuery,
    toggleExact,
    toggleCaseSensitive,
    select: setSelectedIndex,
    openResult,
  };
}
