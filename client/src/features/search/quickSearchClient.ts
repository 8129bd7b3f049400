// The page's end of quick search: talks to the backend in the desktop program, else to the search
// host in its worker (or, where workers are missing, in the page), and keeps only the answer to
// the latest search.
import { apiFetch, invokeCommand, isDesktopApp } from '../../shared/bridge/api';
import { markdownFileUrl } from '../../shared/bridge/docPaths';
import type { MarkdownFileEntry } from '../../shared/documents/markdownFiles';
import type { MatchLocation, SearchOptions } from './quickSearch';
import { createBackendSearchHost } from './quickSearchBackend';
import { createSearchHost, type FromSearchHost, type QuickSearchHit, type ToSearchHost } from './quickSearchHost';
import { contentListUrl } from './quickSearchSource';
import { startQuickSearchWorker } from './startQuickSearchWorker';

export type SearchStatus =
  | { state: 'idle' }
  | { state: 'reading'; projectId: string }
  | { state: 'ready'; projectId: string; count: number; version: number }
  | { state: 'failed'; projectId: string; message: string };

interface Channel {
  send: (message: ToSearchHost) => void;
  close: () => void;
}

async function fetchThroughPage(url: string): Promise<unknown> {
  const response = await apiFetch(url);
  if (!response.ok) throw new Error(`HTTP ${response.status}: ${response.statusText}`);
  return response.json();
}

function openChannel(receive: (message: FromSearchHost) => void, fail: (message: string) => void): Channel {
  let open = true;
  const post = (reply: FromSearchHost) => {
    if (open) receive(reply);
  };
  if (isDesktopApp()) {
    const handle = createBackendSearchHost({ post, invoke: invokeCommand });
    return {
      send: handle,
      close: () => {
        open = false;
      },
    };
  }
  const worker = startQuickSearchWorker();
  if (worker) {
    worker.onmessage = (event: MessageEvent<FromSearchHost>) => receive(event.data);
    worker.onerror = (event) => fail(event.message || 'The search stopped');
    return { send: (message) => worker.postMessage(message), close: () => worker.terminate() };
  }
  const handle = createSearchHost({
    post,
    fetchJson: fetchThroughPage,
    listUrl: contentListUrl,
    documentUrl: markdownFileUrl,
    defer: (callback) => setTimeout(callback, 0),
  });
  return {
    send: handle,
    close: () => {
      open = false;
    },
  };
}

export class QuickSearchClient {
  private channel: Channel | null = null;
  private nextId = 1;
  private latestSearch: { id: number; resolve: (hits: QuickSearchHit[] | null) => void } | null = null;
  private locates = new Map<number, (location: MatchLocation | null) => void>();
  private statusListeners = new Set<(status: SearchStatus) => void>();
  private currentStatus: SearchStatus = { state: 'idle' };
  private version = 0;

  get status(): SearchStatus {
    return this.currentStatus;
  }

  onStatus(listener: (status: SearchStatus) => void): () => void {
    this.statusListeners.add(listener);
    return () => this.statusListeners.delete(listener);
  }

  /** The page's file list changed: the host reads what it lacks. */
  sync(projectId: string, files: MarkdownFileEntry[]): void {
    if (this.currentStatus.state === 'idle' || this.currentStatus.projectId !== projectId) {
      this.setStatus({ state: 'reading', projectId });
    }
    this.open().send({ type: 'sync', projectId, files });
  }

  /** Resolves with the results, or with null when a later search came first. */
  search(text: string, options: SearchOptions): Promise<QuickSearchHit[] | null> {
    this.latestSearch?.resolve(null);
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.latestSearch = { id, resolve };
      this.open().send({ type: 'search', id, text, options });
    });
  }

  locate(path: string, text: string, options: SearchOptions): Promise<MatchLocation | null> {
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.locates.set(id, resolve);
      this.open().send({ type: 'locate', id, path, text, options });
    });
  }

  close(): void {
    this.channel?.close();
    this.channel = null;
    this.latestSearch?.resolve(null);
    this.latestSearch = null;
    for (const resolve of this.locates.values()) resolve(null);
    this.locates.clear();
    this.setStatus({ state: 'idle' });
  }

  private open(): Channel {
    this.channel ??= openChannel(
      (message) => this.receive(message),
      (message) => {
        const { status } = this;
        if (status.state !== 'idle') this.setStatus({ state: 'failed', projectId: status.projectId, message });
      },
    );
    return this.channel;
  }

  private receive(message: FromSearchHost): void {
    if (message.type === 'results') {
      if (this.latestSearch?.id !== message.id) return;
      this.latestSearch.resolve(message.results);
      this.latestSearch = null;
    } else if (message.type === 'located') {
      this.locates.get(message.id)?.(message.location);
      this.locates.delete(message.id);
    } else if (message.type === 'ready') {
      this.version += 1;
      this.setStatus({ state: 'ready', projectId: message.projectId, count: message.count, version: this.version });
    } else {
      this.setStatus({ state: 'failed', projectId: message.projectId, message: message.message });
    }
  }

  private setStatus(status: SearchStatus): void {
    this.currentStatus = status;
    for (const listener of [...this.statusListeners]) listener(status);
  }
}
