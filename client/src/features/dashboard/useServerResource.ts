import { useCallback, useEffect, useRef, useState } from 'react';
import { apiUrl } from '../../shared/bridge/api';
import { failureMessage } from '../../shared/bridge/failureMessage';
import { useProjects } from '../../shared/projects/useProjects';

export interface ServerResource<T> {
  data: T | null;
  loading: boolean;
  error: string | null;
  reload: () => void;
}

export async function fetchServerJson(url: string, init?: RequestInit): Promise<unknown> {
  const response = await fetch(url, init);
  if (!response.ok) throw new Error(`HTTP ${response.status}: ${response.statusText}`);
  return response.json();
}

/**
 * A GET of the dashboard server for the active project. `path` null means there is nothing to ask
 * for. Answers for an older project or path are dropped.
 */
export function useServerResource<T>(
  path: string | null,
  extra: Record<string, unknown> | null = null,
  read: (body: unknown) => T | null = (body) => body as T,
): ServerResource<T> {
  const { activeProjectId, loading: projectsLoading } = useProjects();
  const [data, setData] = useState<T | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [generation, setGeneration] = useState(0);
  const latest = useRef(0);
  const readRef = useRef(read);
  readRef.current = read;
  const extraKey = JSON.stringify(extra ?? {});

  useEffect(() => {
    if (projectsLoading) {
      setLoading(true);
      return;
    }
    const request = ++latest.current;
    if (!activeProjectId || path === null) {
      setData(null);
      setError(null);
      setLoading(false);
      return;
    }
    setLoading(true);
    setError(null);
    fetchServerJson(apiUrl(path, activeProjectId, JSON.parse(extraKey) as Record<string, unknown>))
      .then((body) => {
        if (request !== latest.current) return;
        setData(readRef.current(body));
        setLoading(false);
      })
      .catch((failure: unknown) => {
        if (request !== latest.current) return;
        setError(failureMessage(failure));
        setLoading(false);
      });
  }, [activeProjectId, projectsLoading, path, extraKey, generation]);

  // A change of input starts a newer request, so the older answer is dropped on arrival.
  useEffect(
    () => () => {
      latest.current += 1;
    },
    [],
  );

  const reload = useCallback(() => setGeneration((value) => value + 1), []);
  return { data, loading, error, reload };
}
