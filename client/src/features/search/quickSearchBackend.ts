// Quick search in the desktop program: the backend holds the project's texts and searches them,
// so the page keeps none. It speaks the search host's messages, so the page's client is the same
// in both settings. Each text typed is asked at once: the backend stops the search it supersedes,
// and only the answer to the newest is passed on.
import { failureMessage } from '../../shared/bridge/failureMessage';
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

/** The backend's answer to a search that a newer one stopped. */
interface SupersededAnswer {
  superseded: true;
}

type SearchRequest = Extract<ToSearchHost, { type: 'search' }>;

export function createBackendSearchHost({ post, invoke }: BackendSearchDeps): (message: ToSearchHost) => void {
  let projectId: string | null = null;
  let ready = false;
  // The newest search asked, and the one waiting for the texts to be read.
  let latest: SearchRequest | null = null;
  let waiting: SearchRequest | null = null;

  const run = (request: SearchRequest, forProject: string) => {
    latest = request;
    const { text, options } = request;
    const args = { projectId: forProject, text, exact: options.exact, caseSensitive: options.caseSensitive };
    const current = () => latest === request && forProject === projectId;
    invoke('quick_search', args).then(
      (answer) => {
        if (!current()) return;
        // Stopped by a search asked before it that reached the backend after it: asked again.
        if ((answer as SupersededAnswer | null)?.superseded) return run(request, forProject);
        post({ type: 'results', id: request.id, results: (answer as SearchAnswer).results });
      },
      (failure) => {
        if (current()) post({ type: 'failed', projectId: forProject, message: failureMessage(failure) });
      },
    );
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
        if (waiting) run(waiting, id);
        waiting = null;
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
      if (ready && projectId !== null) run(message, projectId);
      else waiting = message;
    } else {
      const { id, path, text, options } = message;
      void locate(path, text, options).then((location) => post({ type: 'located', id, location }));
    }
  };
}
