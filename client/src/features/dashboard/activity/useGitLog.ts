import { arrayOf, asRecord } from '../collections';
import type { Commit } from '../heatmap';
import { useServerResource } from '../useServerResource';

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function readCommits(body: unknown): Commit[] {
  return arrayOf<unknown>(body)
    .map(asRecord)
    .filter((entry): entry is Record<string, unknown> => entry !== null)
    .map((entry) => ({
      hash: text(entry.hash),
      date: text(entry.date),
      message: text(entry.message),
      author: text(entry.author),
    }));
}

const GIT_LOG_QUERY = { limit: '500' };

export function useGitLog() {
  const { data, loading, error } = useServerResource('/api/git-log', GIT_LOG_QUERY, readCommits);
  return { commits: data ?? [], loading, error };
}
