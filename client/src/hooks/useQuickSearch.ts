// Quick search on the Documentation page: whether the dialog is open, its two toggles, the
// prepared file list, the shortcuts that open it, and opening a result at the matched text. The
// typed query lives in the dialog itself (useQuickSearchPanel), so that typing renders the
// dialog alone and not the page around it.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { QUICK_SEARCH_EVENT } from '../lib/desktopEvents';
import type { MarkdownFileEntry } from '../lib/markdownFiles';
import {
  buildSearchIndex,
  locateMatch,
  type SearchIndex,
  type SearchQuery,
  type SearchResult,
} from '../lib/quickSearch';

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
  exact: boolean;
  caseSensitive: boolean;
  /** All documents of the list. */
  total: number;
  /** The file list prepared for searching; made when first asked for, then reused. */
  prepareIndex: () => SearchIndex<MarkdownFileEntry>;
  openDialog: () => void;
  close: () => void;
  toggleExact: () => void;
  toggleCaseSensitive: () => void;
  /** Opens a result at the text that the query matched in it. */
  openResult: (result: QuickSearchResult | undefined, query: SearchQuery | null, typed: string) => void;
}

function isQuickSearchShortcut(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && !event.altKey && (event.key.toLowerCase() === 'k' || event.code === 'KeyK');
}

export function useQuickSearch({ files, selectDocument, onJump }: QuickSearchOptions): QuickSearch {
  const [open, setOpen] = useState(false);
  const [exact, setExact] = useState(false);
  const [caseSensitive, setCaseSensitive] = useState(false);

  // Normalised once per file list, and only once the dialog is used; unchanged files keep what
  // an earlier list prepared, so a refreshed list costs only its changed files.
  const indexCache = useRef<{ files: readonly MarkdownFileEntry[]; index: SearchIndex<MarkdownFileEntry> } | null>(null);
  const prepareIndex = useCallback(() => {
    const cached = indexCache.current;
    if (cached && cached.files === files) return cached.index;
    const index = buildSearchIndex(files, cached?.index);
    indexCache.current = { files, index };
    return index;
  }, [files]);

  const openDialog = useCallback(() => setOpen(true), []);
  const close = useCallback(() => setOpen(false), []);
  const toggleExact = useCallback(() => setExact((on) => !on), []);
  const toggleCaseSensitive = useCallback(() => setCaseSensitive((on) => !on), []);

  const latest = useRef({ selectDocument, onJump });
  latest.current = { selectDocument, onJump };

  const openResult = useCallback(
    (result: QuickSearchResult | undefined, query: SearchQuery | null, typed: string) => {
      if (!result) return;
      const location = locateMatch(result.content ?? '', query, typed);
      // Refusing to discard unsaved edits keeps the dialog open.
      if (!latest.current.selectDocument(result.path)) return;
      setOpen(false);
      latest.current.onJump(location ? { path: result.path, ...location } : null);
    },
    [],
  );

  // Ctrl+K / Cmd+K and the menu's Quick Search open the dialog.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isQuickSearchShortcut(event)) return;
      event.preventDefault();
      setOpen(true);
    };
    const onMenu = () => setOpen(true);
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener(QUICK_SEARCH_EVENT, onMenu);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      window.removeEventListener(QUICK_SEARCH_EVENT, onMenu);
    };
  }, []);

  return useMemo(
    () => ({
      open,
      exact,
      caseSensitive,
      total: files.length,
      prepareIndex,
      openDialog,
      close,
      toggleExact,
      toggleCaseSensitive,
      openResult,
    }),
    [open, exact, caseSensitive, files.length, prepareIndex, openDialog, close, toggleExact, toggleCaseSensitive, openResult],
  );
}
