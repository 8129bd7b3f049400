import { useCallback, useEffect, useRef, useState } from 'react';
import { apiFetch } from '../../shared/bridge/api';
import { markdownFilesUrl } from '../../shared/bridge/docPaths';
import { forgetEarlyAnswer, settledEarlyBody, takeEarlyAnswer } from '../../shared/bridge/earlyRequests';
import { DOCS_CHANGED_EVENT, RELOAD_EVENT, onBackendEvent } from '../../shared/bridge/desktopEvents';
import type { DocsChangedPayload, MarkdownFileEntry } from '../../shared/documents/markdownFiles';
import { useProjects } from '../../shared/projects/useProjects';
import { failureMessage } from '../../shared/bridge/failureMessage';

export interface MarkdownFilesState {
  files: MarkdownFileEntry[];
  loading: boolean;
  error: string | null;
  reload: () => void;
}

interface Refresh {
  count: number;
  silent: boolean;
}

const NO_FILES: MarkdownFileEntry[] = [];

export function useMarkdownFiles({ includeContent = false }: { includeContent?: boolean } = {}): MarkdownFilesState {
  const { activeProjectId, loading: projectsLoading } = useProjects();
  // The start's list, when it is in already, is the first render's: the first request is spared.
  const [started] = useState(() => {
    if (projectsLoading || !activeProjectId) return null;
    const body = settledEarlyBody(markdownFilesUrl(activeProjectId, includeContent));
    return Array.isArray(body) ? (body as MarkdownFileEntry[]) : null;
  });
  const [files, setFiles] = useState<MarkdownFileEntry[]>(() => started ?? NO_FILES);
  const [loading, setLoading] = useState(started === null);
  const startRequestSpared = useRef(started !== null);
  const [error, setError] = useState<string | null>(null);
  const [refresh, setRefresh] = useState<Refresh>({ count: 0, silent: false });

  useEffect(() => {
    if (projectsLoading) {
      setLoading(true);
      return undefined;
    }
    if (!activeProjectId) {
      setFiles(NO_FILES);
      setLoading(false);
      setError(null);
      return undefined;
    }
    const url = markdownFilesUrl(activeProjectId, includeContent);
    if (startRequestSpared.current) {
      startRequestSpared.current = false;
      forgetEarlyAnswer(url);
      return undefined;
    }
    // An answer for an earlier project, flag or refresh is dropped.
    let stale = false;
    const current = () => !stale;
    setError(null);
    if (!refresh.silent) setLoading(true);
    (async () => {
      try {
        const response = await (takeEarlyAnswer(url) ?? apiFetch(url));
        if (!response.ok) throw new Error(`HTTP ${response.status}: ${response.statusText}`);
        const body = (await response.json()) as MarkdownFileEntry[] | null;
        if (current()) setFiles(Array.isArray(body) ? body : NO_FILES);
      } catch (failure) {
        if (current()) setError(failureMessage(failure));
      } finally {
        if (current()) setLoading(false);
      }
    })();
    return () => {
      stale = true;
    };
  }, [activeProjectId, projectsLoading, includeContent, refresh]);

  useEffect(() => {
    if (!activeProjectId) return undefined;
    const silentRefresh = () => setRefresh((last) => ({ count: last.count + 1, silent: true }));
    const unlisten = onBackendEvent<DocsChangedPayload | null>(DOCS_CHANGED_EVENT, (payload) => {
      const projectId = payload?.projectId;
      if (!projectId || projectId === activeProjectId) silentRefresh();
    });
    window.addEventListener(RELOAD_EVENT, silentRefresh);
    return () => {
      unlisten();
      window.removeEventListener(RELOAD_EVENT, silentRefresh);
    };
  }, [activeProjectId]);

  const reload = useCallback(() => setRefresh((last) => ({ count: last.count + 1, silent: false })), []);

  return { files, loading, error, reload };
}
