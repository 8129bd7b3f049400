import { useCallback, useEffect, useRef, useState } from 'react';
import { apiFetch } from '../../shared/bridge/api';
import { markdownFileUrl } from '../../shared/bridge/docPaths';
import { forgetEarlyAnswer, settledEarlyBody, takeEarlyAnswer } from '../../shared/bridge/earlyRequests';
import { diskTextOutcome } from '../../shared/documents/docsPage';
import type { FileRecord } from '../../shared/documents/markdownFiles';
import { useLatest } from '../../shared/useLatest';
import { failureMessage } from '../../shared/bridge/failureMessage';
import { markLatest } from '../../shared/performanceMarks';

/** The text of the document just asked for is in the page, for the benchmark. */
export const DOCUMENT_TEXT_MARK = 'vorlin:document-text';

export interface FileDetails {
  size: number;
  lastModified: string;
  name: string;
}

export interface LoadedDocument {
  /** The path the content belongs to; it lags behind the route until the new text arrives. */
  loadedPath: string;
  content: string;
  details: FileDetails | null;
  loading: boolean;
  loadError: string | null;
  changedOnDisk: boolean;
  setChangedOnDisk: (value: boolean) => void;
  /** The file went away on disk while the editor held unsaved edits. */
  deletedOnDisk: boolean;
  setDeletedOnDisk: (value: boolean) => void;
  reloadFromDisk: (force?: boolean) => Promise<void>;
  /** A save succeeded: its record is the loaded document now. */
  applySaved: (record: FileRecord) => void;
}

/** What the editor says at the moment a re-read arrives. */
export interface EditorGuard {
  hasUnsavedChanges: boolean;
  saving: boolean;
}

function detailsOf(record: FileRecord): FileDetails {
  return { size: record.size, lastModified: record.lastModified, name: record.name };
}

class ReadFailure extends Error {
  constructor(
    readonly status: number,
    statusText: string,
  ) {
    super(`HTTP ${status}: ${statusText}`);
  }
}

async function readDocument(path: string, projectId: string, early = false): Promise<FileRecord> {
  const url = markdownFileUrl(path, projectId);
  const response = await ((early ? takeEarlyAnswer(url) : undefined) ?? apiFetch(url));
  if (!response.ok) throw new ReadFailure(response.status, response.statusText);
  return (await response.json()) as FileRecord;
}

/** The start's record of this document when it is in already; null while it is not. */
export function startedDocument(path: string, projectId: string): FileRecord | null {
  const body = settledEarlyBody(markdownFileUrl(path, projectId));
  return body !== null && typeof body === 'object' ? (body as FileRecord) : null;
}

export function useLoadedDocument(
  path: string,
  projectId: string,
  onLoaded?: () => void,
  editorGuard?: React.RefObject<EditorGuard>,
): LoadedDocument {
  // The start's answer, when it is in already, is the first render's: the first read is spared.
  const [started] = useState(() => (path ? startedDocument(path, projectId) : null));
  const [loadedPath, setLoadedPath] = useState(() => (started ? path : ''));
  const [content, setContent] = useState(() => started?.content ?? '');
  const [details, setDetails] = useState<FileDetails | null>(() => (started ? detailsOf(started) : null));
  const startReadSpared = useRef(started !== null);
  const [loading, setLoading] = useState(false);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [changedOnDisk, setChangedOnDisk] = useState(false);
  const [deletedOnDisk, setDeletedOnDisk] = useState(false);

  const latest = useLatest({ path, projectId, content, onLoaded });

  useEffect(() => {
    if (!path) return undefined;
    if (startReadSpared.current) {
      startReadSpared.current = false;
      forgetEarlyAnswer(markdownFileUrl(path, projectId));
      // Loaded all the same: the caller hears of it as of any read.
      latest.current.onLoaded?.();
      return undefined;
    }
    let stale = false;
    setLoading(true);
    setLoadError(null);
    setContent('');
    setDetails(null);
    setChangedOnDisk(false);
    setDeletedOnDisk(false);
    // A re-read from disk never takes the start's answer: it asks for the text as it is now.
    readDocument(path, projectId, true).then(
      (record) => {
        if (stale) return;
        markLatest(DOCUMENT_TEXT_MARK);
        const text = record.content ?? '';
        setLoadedPath(path);
        setContent(text);
        setDetails(detailsOf(record));
        setLoading(false);
        latest.current.onLoaded?.();
      },
      (failure: unknown) => {
        if (stale) return;
        setLoadError(failureMessage(failure));
        setLoading(false);
      },
    );
    return () => {
      stale = true;
    };
  }, [path, projectId, latest]);

  const reloadFromDisk = useCallback(
    async (force = false) => {
      const started = latest.current;
      if (!started.path) return;
      let record: FileRecord;
      const stillShown = () => {
        const now = latest.current;
        return now.path === started.path && now.projectId === started.projectId;
      };
      try {
        record = await readDocument(started.path, started.projectId);
      } catch (failure) {
        // The old text stays. Without edits a vanished file is the file list's business; with
        // them the banner says the file is gone, since there is no version on disk to load.
        const current = editorGuard?.current;
        if (failure instanceof ReadFailure && failure.status === 404 && stillShown() && !force) {
          if (current?.hasUnsavedChanges || current?.saving) setDeletedOnDisk(true);
        }
        return;
      }
      if (!stillShown()) return;
      const now = latest.current;
      setDeletedOnDisk(false);
      setDetails(detailsOf(record));
      const disk = record.content ?? '';
      const editor = editorGuard?.current;
      const outcome = diskTextOutcome(disk, now.content, {
        force,
        hasUnsavedChanges: editor?.hasUnsavedChanges ?? false,
        saving: editor?.saving ?? false,
      });
      if (outcome === 'same') return;
      if (outcome === 'banner') {
        setChangedOnDisk(true);
        return;
      }
      setContent(disk);
      setChangedOnDisk(false);
    },
    [latest, editorGuard],
  );

  const applySaved = useCallback((record: FileRecord) => {
    setContent(record.content ?? '');
    setDetails(detailsOf(record));
    setChangedOnDisk(false);
    setDeletedOnDisk(false);
  }, []);

  return {
    loadedPath,
    content,
    details,
    loading,
    loadError,
    changedOnDisk,
    setChangedOnDisk,
    deletedOnDisk,
    setDeletedOnDisk,
    reloadFromDisk,
    applySaved,
  };
}
