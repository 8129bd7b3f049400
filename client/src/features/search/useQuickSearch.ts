// Quick search on the Documentation page: whether the dialog is open, its two toggles, the
// search over the project's texts (off the page's thread), the shortcuts that open it, and
// opening a result at the matched text. The typed query lives in the dialog itself
// (useQuickSearchPanel), so that typing renders the dialog alone and not the page around it.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { QUICK_SEARCH_EVENT } from '../../shared/bridge/desktopEvents';
import type { MarkdownFileEntry } from '../../shared/documents/markdownFiles';
import type { QuickSearchClient, SearchStatus } from './quickSearchClient';
import type { QuickSearchHit } from './quickSearchHost';

export interface QuickSearchJump {
  path: string;
  query: string;
  occurrence: number;
}

export interface QuickSearchOptions {
  files: readonly MarkdownFileEntry[];
  client: QuickSearchClient;
  status: SearchStatus;
  /** Moves to a document; false when the user refused to discard unsaved edits. */
  selectDocument: (path: string) => boolean;
  /** The matched text to find in the opened document, or null when nothing was located. */
  onJump: (jump: QuickSearchJump | null) => void;
}

export type QuickSearchResult = QuickSearchHit;

export interface QuickSearch {
  open: boolean;
  exact: boolean;
  caseSensitive: boolean;
  /** All documents of the list. */
  total: number;
  client: QuickSearchClient;
  status: SearchStatus;
  openDialog: () => void;
  close: () => void;
  toggleExact: () => void;
  toggleCaseSensitive: () => void;
  /** Opens a result at the text that the query typed as shown matched in it. */
  openResult: (result: QuickSearchResult | undefined, typed: string) => void;
}

function isQuickSearchShortcut(event: KeyboardEvent): boolean {
  return (
    (event.ctrlKey || event.metaKey) && !event.altKey && (event.key.toLowerCase() === 'k' || event.code === 'KeyK')
  );
}

export function useQuickSearch({ files, client, status, selectDocument, onJump }: QuickSearchOptions): QuickSearch {
  const [open, setOpen] = useState(false);
  const [exact, setExact] = useState(false);
  const [caseSensitive, setCaseSensitive] = useState(false);

  const openDialog = useCallback(() => setOpen(true), []);
  const close = useCallback(() => setOpen(false), []);
  const toggleExact = useCallback(() => setExact((on) => !on), []);
  const toggleCaseSensitive = useCallback(() => setCaseSensitive((on) => !on), []);

  const latest = useRef({ selectDocument, onJump, exact, caseSensitive });
  latest.current = { selectDocument, onJump, exact, caseSensitive };

  const openResult = useCallback(
    (result: QuickSearchResult | undefined, typed: string) => {
      if (!result) return;
      const { exact: isExact, caseSensitive: isCaseSensitive } = latest.current;
      // The texts are with the search: it finds where the query matched.
      void client.locate(result.path, typed, { exact: isExact, caseSensitive: isCaseSensitive }).then((location) => {
        // Refusing to discard unsaved edits keeps the dialog open.
        if (!latest.current.selectDocument(result.path)) return;
        setOpen(false);
        latest.current.onJump(location ? { path: result.path, ...location } : null);
      });
    },
    [client],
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
      client,
      status,
      openDialog,
      close,
      toggleExact,
      toggleCaseSensitive,
      openResult,
    }),
    [
      open,
      exact,
      caseSensitive,
      files.length,
      client,
      status,
      openDialog,
      close,
      toggleExact,
      toggleCaseSensitive,
      openResult,
    ],
  );
}
