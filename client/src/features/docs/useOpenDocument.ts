import { useCallback, useMemo, useRef, useState } from 'react';
import { useMarkdownEditor } from '../editor/useMarkdownEditor';
import { DISCARD_QUESTION, pickDefaultDocument } from '../../shared/documents/docsPage';
import type { MarkdownFileEntry } from '../../shared/documents/markdownFiles';
import { startedDocument, useLoadedDocument, type EditorGuard } from './useLoadedDocument';

const LOAD_FROM_DISK_QUESTION = 'Discard your edits and load the version on disk?';

interface OpenDocumentOptions {
  path: string;
  projectId: string;
  files: readonly MarkdownFileEntry[];
  filesLoading: boolean;
  reloadFiles: () => void;
  /** Called as each document comes in. */
  onLoaded: () => void;
}

/** The document the page shows, as read from disk, and its editor with the answers to changes on disk. */
export function useOpenDocument({ path, projectId, files, filesLoading, reloadFiles, onLoaded }: OpenDocumentOptions) {
  // Which project the shown document was read for: a new project's texts wait for its document.
  // A document the start had read is in with the first render.
  const [documentProject, setDocumentProject] = useState(() =>
    path && startedDocument(path, projectId) ? projectId : '',
  );
  const projectRef = useRef(projectId);
  projectRef.current = projectId;
  const loaded = useCallback(() => {
    onLoaded();
    setDocumentProject(projectRef.current);
  }, [onLoaded]);
  const editorGuard = useRef<EditorGuard>({ hasUnsavedChanges: false, saving: false });
  // A document written back after its deletion stays open until the list has it again.
  const [rewrittenPath, setRewrittenPath] = useState('');
  // Without a routed document the default one is read while the route moves to it, not after.
  const opening = useMemo(
    () => (path === '' && !filesLoading ? pickDefaultDocument(files) : ''),
    [path, filesLoading, files],
  );
  const doc = useLoadedDocument(path || opening, projectId, loaded, editorGuard);
  const { reloadFromDisk, setChangedOnDisk, setDeletedOnDisk } = doc;
  const editor = useMarkdownEditor({
    path,
    projectId,
    content: doc.content,
    changedOnDisk: doc.changedOnDisk,
    deletedOnDisk: doc.deletedOnDisk,
    onDiskChanged: () => setChangedOnDisk(true),
    onDiskDeleted: () => setDeletedOnDisk(true),
    onSaved: (record) => {
      if (doc.deletedOnDisk) setRewrittenPath(path);
      doc.applySaved(record);
      // Quick search reads the saved text again when the list shows it changed.
      reloadFiles();
    },
    onReloadFromDisk: () => void reloadFromDisk(true),
  });
  editorGuard.current = { hasUnsavedChanges: editor.hasUnsavedChanges, saving: editor.saving };

  const loadVersionOnDisk = () => {
    if (!window.confirm(LOAD_FROM_DISK_QUESTION)) return;
    editor.close();
    void reloadFromDisk(true);
  };
  // The file is gone: once the edits are dropped the list's default document takes its place.
  const discardDeletedEdits = () => {
    if (!window.confirm(DISCARD_QUESTION)) return;
    editor.close();
    setChangedOnDisk(false);
    setDeletedOnDisk(false);
  };
  return { doc, editor, documentProject, rewrittenPath, setRewrittenPath, loadVersionOnDisk, discardDeletedEdits };
}
