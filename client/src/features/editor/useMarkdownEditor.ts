// The editor state of the Documentation page and the guards that keep unsaved edits from being
// lost: the save itself, the overwrite question, the unsaved flag for the backend, the
// before-unload question, full screen and the save shortcut.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { apiFetch, setUnsavedChanges } from '../../shared/bridge/api';
import { markdownFileUrl } from '../../shared/bridge/docPaths';
import type { FileRecord } from '../../shared/documents/markdownFiles';
import { responseErrorMessage } from '../../shared/bridge/responseError';
import { failureMessage } from '../../shared/bridge/failureMessage';
import { readDiskState, recreateDocument, RECREATE_QUESTION } from './diskCheck';
import { DISCARD_QUESTION } from '../../shared/documents/docsPage';
import { editableText, savedText } from './lineEndings';
import { countLines } from './sourceWindow';

export type EditorMode = 'source' | 'split' | 'preview';

export const EDITOR_MODES: readonly { mode: EditorMode; label: string }[] = [
  { mode: 'source', label: 'Source' },
  { mode: 'split', label: 'Split' },
  { mode: 'preview', label: 'Live Preview' },
];

export const OVERWRITE_QUESTION = 'This file was changed outside the app. Overwrite it with your edits?';
export const EDITOR_FULLSCREEN_CLASS = 'markdown-editor-fullscreen';

export interface MarkdownEditorOptions {
  path: string;
  projectId: string | null;
  /** The loaded text. */
  content: string;
  changedOnDisk: boolean;
  /** The file is gone from disk while the editor holds its text. */
  deletedOnDisk?: boolean;
  /** The check before a save found another text on disk. */
  onDiskChanged?: () => void;
  /** The check before a save found no file. */
  onDiskDeleted?: () => void;
  /** A save succeeded: the page takes the saved record as its loaded document. */
  onSaved: (record: FileRecord) => void;
  /** Cancel while the file changed on disk: the page re-reads it, replacing the loaded text. */
  onReloadFromDisk: () => void;
}

export interface MarkdownEditor {
  editing: boolean;
  editorText: string;
  editorMode: EditorMode;
  editorFullscreen: boolean;
  saving: boolean;
  saveError: string | null;
  hasUnsavedChanges: boolean;
  lineCount: number;
  textareaRef: React.RefObject<HTMLTextAreaElement>;
  startEditing: () => void;
  changeText: (text: string) => void;
  setEditorMode: (mode: EditorMode) => void;
  toggleFullscreen: () => void;
  save: () => Promise<void>;
  cancel: () => void;
  /** Leaves the editor without a question, dropping the editor text. */
  close: () => void;
  /** Another document was loaded: the editor starts over with its text. */
  resetForDocument: (content: string) => void;
}

async function writeDocument(
  path: string,
  projectId: string | null,
  text: string,
  recreate: boolean,
): Promise<FileRecord> {
  if (recreate) return recreateDocument(path, projectId, text);
  const response = await apiFetch(markdownFileUrl(path, projectId), {
    method: 'PUT',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ content: text }),
  });
  if (!response.ok) throw new Error(await responseErrorMessage(response));
  return (await response.json()) as FileRecord;
}

function isSaveShortcut(event: KeyboardEvent): boolean {
  return (
    (event.ctrlKey || event.metaKey) && !event.altKey && (event.key.toLowerCase() === 's' || event.code === 'KeyS')
  );
}

export function useMarkdownEditor(options: MarkdownEditorOptions): MarkdownEditor {
  const { content } = options;
  const [editing, setEditing] = useState(false);
  const [editorText, setEditorText] = useState(content);
  const [editorMode, setMode] = useState<EditorMode>('split');
  const [editorFullscreen, setEditorFullscreen] = useState(false);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const textareaRef = useRef<HTMLTextAreaElement>(null);
  // A second shortcut press before the re-render must not start a second save.
  const savingRef = useRef(false);

  // Another document ends the editor at once, before its text could count as unsaved against
  // the new document's content.
  const documentKey = `${options.projectId ?? ''}\n${options.path}`;
  const [shownDocument, setShownDocument] = useState(documentKey);
  if (shownDocument !== documentKey) {
    setShownDocument(documentKey);
    setEditing(false);
    setMode('split');
    setEditorFullscreen(false);
    setSaveError(null);
  }

  // The loaded text as the text area holds it.
  const editable = useMemo(() => editableText(content), [content]);
  const hasUnsavedChanges = editing && editorText !== editable.text;
  const lineCount = useMemo(() => countLines(editorText), [editorText]);

  // What is on screen, for the handlers: taken at commit, as a rendering may be dropped.
  const latest = useRef({ options, editable, editing, editorText, hasUnsavedChanges });
  useLayoutEffect(() => {
    latest.current = { options, editable, editing, editorText, hasUnsavedChanges };
  });

  const startEditing = useCallback(() => {
    setEditorText(latest.current.editable.text);
    setMode('split');
    setEditorFullscreen(false);
    setSaveError(null);
    setEditing(true);
  }, []);

  const changeText = useCallback((text: string) => {
    setEditorText(text);
    setSaveError((current) => (current === null ? current : null));
  }, []);

  const setEditorMode = useCallback((mode: EditorMode) => setMode(mode), []);
  const toggleFullscreen = useCallback(() => setEditorFullscreen((on) => !on), []);

  const close = useCallback(() => {
    setEditorFullscreen(false);
    setSaveError(null);
    setEditing(false);
  }, []);

  const resetForDocument = useCallback((text: string) => {
    setEditorText(text);
    setEditing(false);
    setMode('split');
    setEditorFullscreen(false);
    setSaveError(null);
  }, []);

  const cancel = useCallback(() => {
    const { options: current, editable: loaded, hasUnsavedChanges: unsaved } = latest.current;
    // No version on disk to go back to: the edits would be gone for good.
    if (current.deletedOnDisk) {
      if (unsaved && !window.confirm(DISCARD_QUESTION)) return;
      close();
      return;
    }
    if (current.changedOnDisk) {
      close();
      current.onReloadFromDisk();
      return;
    }
    setEditorText(loaded.text);
    close();
  }, [close]);

  const save = useCallback(async () => {
    const {
      options: current,
      editable: loaded,
      editing: isEditing,
      editorText: edited,
      hasUnsavedChanges: unsaved,
    } = latest.current;
    if (!current.path || !isEditing || !unsaved || savingRef.current) return;
    const target = { path: current.path, projectId: current.projectId };
    const stillShown = () =>
      latest.current.options.path === target.path && latest.current.options.projectId === target.projectId;
    savingRef.current = true;
    const text = savedText(edited, loaded.crlf);
    try {
      // The disk is read right before the write, so an edit made elsewhere since the document was
      // loaded (its change notification may still be on its way) is never overwritten unasked.
      const disk = await readDiskState(target.path, target.projectId, current.content);
      if (!stillShown()) return;
      const recreate = disk === 'deleted';
      if (recreate) {
        current.onDiskDeleted?.();
        if (!window.confirm(RECREATE_QUESTION)) return;
      } else if (disk === 'changed' || current.changedOnDisk) {
        if (disk === 'changed') current.onDiskChanged?.();
        if (!window.confirm(OVERWRITE_QUESTION)) return;
      }
      setSaving(true);
      setSaveError(null);
      const record = await writeDocument(target.path, target.projectId, text, recreate);
      // The user moved on while the save ran: the answer belongs to a document no longer shown.
      if (!stillShown()) return;
      setEditorText(record?.content ?? '');
      setEditorFullscreen(false);
      setEditing(false);
      latest.current.options.onSaved(record);
    } catch (failure) {
      if (stillShown()) setSaveError(failureMessage(failure));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  }, []);

  // The backend hears of every change of the flag, and false when the page goes away.
  const sentUnsaved = useRef(false);
  useEffect(() => {
    if (sentUnsaved.current === hasUnsavedChanges) return;
    sentUnsaved.current = hasUnsavedChanges;
    setUnsavedChanges(hasUnsavedChanges);
  }, [hasUnsavedChanges]);
  useEffect(
    () => () => {
      if (sentUnsaved.current) setUnsavedChanges(false);
      sentUnsaved.current = false;
    },
    [],
  );

  useEffect(() => {
    if (!hasUnsavedChanges) return undefined;
    const ask = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', ask);
    return () => window.removeEventListener('beforeunload', ask);
  }, [hasUnsavedChanges]);

  useEffect(() => {
    if (!editing) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isSaveShortcut(event)) return;
      event.preventDefault();
      void save();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [editing, save]);

  const fullscreen = editing && editorFullscreen;
  useEffect(() => {
    if (!fullscreen) return undefined;
    document.body.classList.add(EDITOR_FULLSCREEN_CLASS);
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setEditorFullscreen(false);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => {
      document.body.classList.remove(EDITOR_FULLSCREEN_CLASS);
      window.removeEventListener('keydown', onKeyDown);
    };
  }, [fullscreen]);

  useEffect(() => {
    if (!editing || editorMode === 'preview') return undefined;
    const frame = window.requestAnimationFrame(() => textareaRef.current?.focus());
    return () => window.cancelAnimationFrame(frame);
  }, [editing, editorMode]);

  return {
    editing,
    editorText,
    editorMode,
    editorFullscreen,
    saving,
    saveError,
    hasUnsavedChanges,
    lineCount,
    textareaRef,
    startEditing,
    changeText,
    setEditorMode,
    toggleFullscreen,
    save,
    cancel,
    close,
    resetForDocument,
  };
}
