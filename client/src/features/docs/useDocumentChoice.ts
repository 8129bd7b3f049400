import { useEffect } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { docRoute } from '../../shared/bridge/docPaths';
import { chooseDocument, isListed } from '../../shared/documents/docsPage';
import type { MarkdownFileEntry } from '../../shared/documents/markdownFiles';

interface DocumentChoiceOptions {
  files: readonly MarkdownFileEntry[];
  filesLoading: boolean;
  path: string;
  hasUnsavedChanges: boolean;
  setChangedOnDisk: (changed: boolean) => void;
  /** A document written back after its deletion: it stays open until the list has it again. */
  rewrittenPath: string;
  setRewrittenPath: (path: string) => void;
}

/** Choosing the document: keep a listed path, else the default one; never drop unsaved edits. */
export function useDocumentChoice({
  files,
  filesLoading,
  path,
  hasUnsavedChanges,
  setChangedOnDisk,
  rewrittenPath,
  setRewrittenPath,
}: DocumentChoiceOptions) {
  const location = useLocation();
  const navigate = useNavigate();
  useEffect(() => {
    const rewritten = path !== '' && path === rewrittenPath;
    if (rewritten && !filesLoading && isListed(files, path)) setRewrittenPath('');
    const choice = chooseDocument(files, filesLoading, path, hasUnsavedChanges || rewritten);
    if (choice.kind === 'hold' && hasUnsavedChanges) setChangedOnDisk(true);
    if (choice.kind !== 'replace') return;
    navigate(choice.to ? docRoute(choice.to) : '/docs', { replace: true, state: location.state });
  }, [
    files,
    filesLoading,
    path,
    hasUnsavedChanges,
    rewrittenPath,
    setRewrittenPath,
    setChangedOnDisk,
    navigate,
    location.state,
  ]);
}
