import { useServerResource } from '../useServerResource';

export function useFileGraph() {
  const { data, loading, error } = useServerResource<unknown>('/api/file-graph', null, (body) => body ?? null);
  return { answer: data, loading, error };
}
