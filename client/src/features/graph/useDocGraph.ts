import { useCallback, useEffect, useState } from 'react';
import { apiFetch, apiUrl } from '../../shared/bridge/api';
import { EMPTY_DOC_GRAPH, docGraphFromBody, type DocGraph } from './docGraph';
import { useProjects } from '../../shared/projects/useProjects';
import { failureMessage } from '../../shared/bridge/failureMessage';

export interface DocGraphState {
  data: DocGraph | null;
  loading: boolean;
  error: string | null;
  retry: () => void;
}

/** The active project's document link graph. */
export function useDocGraph(): DocGraphState {
  const { activeProjectId, loading: projectsLoading } = useProjects();
  const [data, setData] = useState<DocGraph | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    if (projectsLoading) return undefined;
    if (!activeProjectId) {
      setData(EMPTY_DOC_GRAPH);
      setLoading(false);
      setError(null);
      return undefined;
    }
    // An answer for a project that is no longer the active one is dropped.
    let current = true;
    setLoading(true);
    setError(null);
    (async () => {
      try {
        const response = await apiFetch(apiUrl('/api/doc-graph', activeProjectId));
        // The status alone: the page shows no backend text for a failed graph.
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        const graph = docGraphFromBody(await response.json());
        if (current) setData(graph);
      } catch (failure) {
        if (current) setError(failureMessage(failure));
      } finally {
        if (current) setLoading(false);
      }
    })();
    return () => {
      current = false;
    };
  }, [activeProjectId, projectsLoading, attempt]);

  const retry = useCallback(() => setAttempt((count) => count + 1), []);
  return { data, loading, error, retry };
}
