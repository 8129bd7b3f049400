// The side of quick search that holds the texts: it reads the project's contents itself, keeps
// them current as the file list changes (reading again only the documents whose size or time
// changed), and answers searches. It runs in a worker, so that neither reading nor searching
// holds up the page; the same code runs in the page where workers are missing.
import type { MarkdownFileEntry } from '../../shared/documents/markdownFiles';
import { QuickSearchEngine } from './quickSearchEngine';
import type { MatchLocation, SearchOptions, SearchResult } from './quickSearch';
import { failureMessage } from '../../shared/bridge/failureMessage';

/** A listed document as the search shows it: no text. */
export type QuickSearchHit = SearchResult<Omit<MarkdownFileEntry, 'content'>>;

export type ToSearchHost =
  /** The page's file list (without texts) for a project; the host reads what it lacks. */
  | { type: 'sync'; projectId: string; files: MarkdownFileEntry[] }
  | { type: 'search'; id: number; text: string; options: SearchOptions }
  | { type: 'locate'; id: number; path: string; text: string; options: SearchOptions };

export type FromSearchHost =
  | { type: 'ready'; projectId: string; count: number }
  | { type: 'failed'; projectId: string; message: string }
  | { type: 'results'; id: number; results: QuickSearchHit[] }
  | { type: 'located'; id: number; location: MatchLocation | null };

/** How the host reaches the backend: a request of the page's own API, answered as JSON. */
export type FetchJson = (url: string) => Promise<unknown>;

export interface SearchHostDeps {
  post: (message: FromSearchHost) => void;
  fetchJson: FetchJson;
  listUrl: (projectId: string) => string;
  documentUrl: (path: string, projectId: string) => string;
  /** Runs a callback once the messages already waiting have been taken. */
  defer: (callback: () => void) => void;
}

// More changed documents than this are read again with one listing rather than one by one.
const MAX_SINGLE_READS = 200;
const PARALLEL_READS = 6;
// How long a search runs before it looks for a newer one.
const SLICE_MS = 8;

interface Held {
  /** What the list said when the text was read. */
  stamp: string;
  /** Null for a document that could not be read as text: it is left out, as the listing does. */
  entry: MarkdownFileEntry | null;
}

const stampOf = (file: MarkdownFileEntry) => `${file.size}|${file.lastModified}|${file.name}|${file.dir}`;

async function inBatches<T>(items: readonly T[], run: (item: T) => Promise<void>): Promise<void> {
  let next = 0;
  const worker = async () => {
    while (next < items.length) {
      const item = items[next];
      next += 1;
      await run(item);
    }
  };
  await Promise.all(Array.from({ length: Math.min(PARALLEL_READS, items.length) }, worker));
}

export function createSearchHost(deps: SearchHostDeps): (message: ToSearchHost) => void {
  const engine = new QuickSearchEngine<MarkdownFileEntry>();
  let held = new Map<string, Held>();
  let heldProject: string | null = null;
  let ready = false;
  let syncing = 0;
  let pendingSearch: Extract<ToSearchHost, { type: 'search' }> | null = null;
  let searchScheduled = false;
  const waitingLocates: Extract<ToSearchHost, { type: 'locate' }>[] = [];

  const toHit = ({ content: _content, ...rest }: SearchResult<MarkdownFileEntry>): QuickSearchHit => rest;

  // Only the latest search is worth an answer: a search runs in slices, and between two slices a
  // newer one (or a new file list) takes its place; the ones typed over go unanswered.
  let running = false;
  let filesVersion = 0;
  const runSearch = () => {
    searchScheduled = false;
    if (running || !ready || !pendingSearch) return;
    const request = pendingSearch;
    pendingSearch = null;
    const version = filesVersion;
    const steps = engine.searchSteps(request.text, request.options);
    running = true;
    const slice = () => {
      if (pendingSearch || version !== filesVersion) {
        pendingSearch ??= request;
        running = false;
        runSearch();
        return;
      }
      const until = Date.now() + SLICE_MS;
      for (;;) {
        const step = steps.next();
        if (step.done) {
          running = false;
          deps.post({ type: 'results', id: request.id, results: step.value.map(toHit) });
          return;
        }
        if (Date.now() >= until) break;
      }
      deps.defer(slice);
    };
    slice();
  };
  const scheduleSearch = () => {
    if (searchScheduled || running) return;
    searchScheduled = true;
    deps.defer(runSearch);
  };

  const answerLocates = () => {
    for (const { id, path, text, options } of waitingLocates.splice(0)) {
      deps.post({ type: 'located', id, location: engine.locate(path, text, options) });
    }
  };

  const readAll = async (projectId: string, files: MarkdownFileEntry[]) => {
    const listed = (await deps.fetchJson(deps.listUrl(projectId))) as MarkdownFileEntry[] | null;
    const next = new Map<string, Held>();
    for (const entry of Array.isArray(listed) ? listed : []) next.set(entry.path, { stamp: stampOf(entry), entry });
    // Listed without text but missing with it: not readable as text.
    for (const file of files) {
      if (!next.has(file.path)) next.set(file.path, { stamp: stampOf(file), entry: null });
    }
    return next;
  };

  const readChanged = async (projectId: string, files: MarkdownFileEntry[]) => {
    const next = new Map<string, Held>();
    const changed: MarkdownFileEntry[] = [];
    for (const file of files) {
      const old = held.get(file.path);
      if (old && old.stamp === stampOf(file)) next.set(file.path, old);
      else changed.push(file);
    }
    if (changed.length > MAX_SINGLE_READS) return readAll(projectId, files);
    await inBatches(changed, async (file) => {
      try {
        const record = (await deps.fetchJson(deps.documentUrl(file.path, projectId))) as { content?: unknown };
        const content = typeof record?.content === 'string' ? record.content : '';
        next.set(file.path, { stamp: stampOf(file), entry: { ...file, content } });
      } catch {
        next.set(file.path, { stamp: stampOf(file), entry: null });
      }
    });
    return next;
  };

  const sync = async (projectId: string, files: MarkdownFileEntry[]) => {
    syncing += 1;
    const mine = syncing;
    const sameProject = heldProject === projectId;
    if (!sameProject) ready = false;
    try {
      const next = sameProject && held.size > 0 ? await readChanged(projectId, files) : await readAll(projectId, files);
      if (mine !== syncing) return;
      held = next;
      heldProject = projectId;
      // In the list's order, so that ties and the list without a query agree with the page.
      const entries: MarkdownFileEntry[] = [];
      for (const file of files) {
        const entry = next.get(file.path)?.entry;
        if (entry) entries.push(entry);
      }
      engine.setFiles(entries);
      filesVersion += 1;
      ready = true;
      deps.post({ type: 'ready', projectId, count: engine.size });
      answerLocates();
      scheduleSearch();
    } catch (failure) {
      if (mine === syncing) deps.post({ type: 'failed', projectId, message: failureMessage(failure) });
    }
  };

  return (message) => {
    if (message.type === 'sync') {
      void sync(message.projectId, message.files);
    } else if (message.type === 'search') {
      pendingSearch = message;
      scheduleSearch();
    } else {
      waitingLocates.push(message);
      if (ready) answerLocates();
    }
  };
}
