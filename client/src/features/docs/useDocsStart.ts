import { useCallback, useEffect, useState } from 'react';
import { dropEarlyAnswers } from '../../shared/bridge/earlyRequests';
import { pickDefaultDocument } from '../../shared/documents/docsPage';
import type { MarkdownFileEntry } from '../../shared/documents/markdownFiles';
import { loadRehypeHighlight } from '../markdown/code/highlighter';
import { keepStartScreen } from '../start/startScreen';
import { useFirstDocumentMark } from './useFirstDocumentMark';

interface DocsStartOptions {
  path: string;
  projectId: string;
  /** Which project the shown document was read for. */
  documentProject: string;
  loading: boolean;
  loadError: string | null;
  loadedPath: string;
  content: string;
  shownText: string;
  editing: boolean;
  files: readonly MarkdownFileEntry[];
}

/**
 * The page's part in the start: the first document is drawn before anything else, then the
 * start's answers are dropped, its screen kept for the next start, and what waited (the file
 * tree, quick search's texts, the highlighter) comes in.
 */
export function useDocsStart({
  path,
  projectId,
  documentProject,
  loading,
  loadError,
  loadedPath,
  content,
  shownText,
  editing,
  files,
}: DocsStartOptions) {
  // Whether the reader has put a document in the page yet, which the start's marks wait for: the
  // reader may wait for the Markdown pipeline after the text is in.
  const [readerShown, setReaderShown] = useState(false);
  const onReaderShown = useCallback(() => setReaderShown(true), []);
  // Building the tree of a large listing takes a while: at the start the document is drawn first.
  const [treeHeld, setTreeHeld] = useState(true);
  const firstDocumentIn =
    Boolean(path) && !loading && ((loadedPath === path && documentProject === projectId) || Boolean(loadError));
  // The start's answers serve this page's first requests only.
  useEffect(() => {
    if (firstDocumentIn) dropEarlyAnswers();
  }, [firstDocumentIn]);
  useEffect(() => dropEarlyAnswers, []);
  // An empty text has no screen to wait for.
  const readerIn = readerShown || shownText === '';
  // The start's first screen is kept for the next start when it shows the default document.
  const keepFirstScreen = () => {
    const root = document.getElementById('root');
    if (root && !editing && path === pickDefaultDocument(files)) {
      keepStartScreen(root, { projectId, path, content });
    }
  };
  const firstDocumentDrawn = useFirstDocumentMark(firstDocumentIn && !loadError && readerIn, keepFirstScreen);
  // The tree and quick search's texts wait until the first document is drawn (a failed one has
  // only its error line): building the one and reading the other on every core slow its frames.
  const startDrawn = firstDocumentDrawn || (firstDocumentIn && Boolean(loadError));
  useEffect(() => {
    if (!startDrawn) return;
    setTreeHeld(false);
    // Later documents with code find the highlighter in; the start does without it.
    void loadRehypeHighlight().catch(() => undefined);
  }, [startDrawn]);
  return { readerShown, onReaderShown, treeHeld, startDrawn };
}
