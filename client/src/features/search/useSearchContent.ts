// The project's texts for quick search, read off the page's thread once the page has what it
// shows first, and kept current with every new file list (only changed documents are read again).
import { useEffect, useState } from 'react';
import type { MarkdownFileEntry } from '../../shared/documents/markdownFiles';
import { QuickSearchClient, type SearchStatus } from './quickSearchClient';
import { markOnce } from '../../shared/performanceMarks';

/** When quick search first had every text of this page load, for the benchmark and the tests. */
export const SEARCH_READY_MARK = 'vorlin:search-ready';

export interface SearchContent {
  client: QuickSearchClient;
  status: SearchStatus;
}

/**
 * start: the page may begin reading (the default document is in); once begun for a project,
 * every later list is passed on.
 */
export function useSearchContent(
  projectId: string,
  files: MarkdownFileEntry[],
  filesLoading: boolean,
  start: boolean,
): SearchContent {
  const [client] = useState(() => new QuickSearchClient());
  const [status, setStatus] = useState<SearchStatus>(client.status);
  const [startedFor, setStartedFor] = useState<string | null>(null);

  useEffect(() => client.onStatus(setStatus), [client]);
  useEffect(() => {
    if (status.state === 'ready') markOnce(SEARCH_READY_MARK);
  }, [status.state]);
  useEffect(() => () => client.close(), [client]);

  useEffect(() => {
    if (start && projectId && startedFor !== projectId) setStartedFor(projectId);
  }, [start, projectId, startedFor]);

  useEffect(() => {
    if (!projectId || filesLoading || startedFor !== projectId) return;
    client.sync(projectId, files);
  }, [client, projectId, files, filesLoading, startedFor]);

  return { client, status };
}
