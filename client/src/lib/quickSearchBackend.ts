// Quick search in the desktop program: the backend holds the project's texts and searches them,
// so the page keeps none. It speaks the search host's messages, so the page's client is the same
// in both settings. One search is in flight at a time; while it runs, only the latest text typed
// waits for it, and the answers to texts typed over are never asked for.
import { failureMessage } from './failureMessage';
import type { MatchLocation } from './quickSearch';
import type { FromSearchHost, QuickSearchHit, ToSearchHost } from './quickSearchHost';

export type InvokeCommand = (command: string, args: Record<string, unknown>) => Promise<unknown>;

export interface BackendSearchDeps {
  post: (message: FromSearchHost) => void;
  invoke: InvokeCommand;
}

interface SearchAnswer {
  count: number;
  results: QuickSearchHit[];
}

type SearchRequest = Extract<ToSearchHost, { type: 'search' }>;

export function createBackendSearchHost({ post, invoke }: BackendSearchDeps): (message: ToSearchHost) => void {
  let projectId: string | null = null;
  let ready = false;
  let inFlight = false;
  let waiting: SearchRequest | null = null;

  const run = (request: SearchRequest, forProject: string) => {
    inFlight = true;
    const { text, options } = request;
    const args = { projectId: forProject, text, exact: options.exact, caseSensitive: options.caseSensitive };
    invoke('quick_search', args).then(
      (answer) => {
        inFlight = false;
        if (!takeWaiting() && forProject === projectId) {
          post({ type: 'results', id: request.id, results: (answer as SearchAnswer).results });
        }
      },
      (failure) => {
        inFlight = false;
        if (!takeWaiting() && forProject === projectId) {
          post({ type: 'failed', projectId: forProject, message: failureMessage(failure) });
        }
      },
    );
  };
  // A newer text came while the search ran: that one is asked now and this answer dropped.
  const takeWaiting = (): boolean => {
    if (!waiting || !ready || projectId === null) return false;
    const next = waiting;
    waiting = null;
    run(next, projectId);
    return true;
  };

  const sync = (id: string, count: number) => {
    if (id === projectId && ready) {
      // The backend follows the files itself; the page's new list only asks for fresh results.
      post({ type: 'ready', projectId: id, count });
      return;
    }
    projectId = id;
    ready = false;
    // The first search of a project waits for the backend to read its texts; asked now, the
    // dialog says it is reading until then.
    invoke('quick_search', { projectId: id, text: '', exact: false, caseSensitive: false }).then(
      () => {
        if (projectId !== id) return;
        ready = true;
        post({ type: 'ready', projectId: id, count });
        if (!inFlight) takeWaiting();
      },
      (failure) => {
        if (projectId === id) post({ type: 'failed', projectId: id, message: failureMessage(failure) });
      },
    );
  };

  const locate = async (path: string, text: string, options: SearchRequest['options']) => {
    if (projectId === null) return null;
    try {
      const args = { projectId, path, text, exact: options.exact, caseSensitive: options.caseSensitive };
      return ((await invoke('locate_quick_search_match', args)) as MatchLocation | null) ?? null;
    } catch {
      return null;
    }
  };

  return (message) => {
    if (message.type === 'sync') {
      sync(message.projectId, message.files.length);
    } else if (message.type === 'search') {
      waiting = message;
      if (!inFlight) takeWaiting();
    } else {
      const { id, path, text, options } = message;
      void locate(path, text, options).then((location) => post({ type: 'located', id, location }));
    }
  };
}
