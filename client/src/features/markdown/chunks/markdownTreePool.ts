// A few workers that parse the chunks of long documents, each kept busy with a couple of chunks
// at a time; the rest wait here, so that a document left early stops costing work.
import { startMarkdownTreeWorker } from './startMarkdownTreeWorker';

export interface TreeRequest {
  id: number;
  text: string;
}

// The tree as JSON: the page reads it only when the chunk renders, as part of that piece's work.
export type TreeResponse = { id: number; tree: string } | { id: number; error: string };

/** A chunk's tree as JSON, or null when the worker could not make it (the page parses it itself). */
export type ChunkTree = string | null;

/** In place of a tree whose chunk is in the page: the tree itself is let go. */
export const RENDERED_TREE: ChunkTree = '';

interface Job {
  id: number;
  text: string;
  done: (tree: ChunkTree) => void;
}

interface PoolWorker {
  worker: Worker;
  jobs: Map<number, Job>;
}

// Enough that a worker never waits for the page between chunks.
const JOBS_PER_WORKER = 6;
const MAX_WORKERS = 4;

let workers: PoolWorker[] | null = null;
let broken = false;
let nextId = 1;
const waiting: Job[] = [];
const pending = new Set<number>();
const cancelled = new Set<number>();

declare global {
  interface Window {
    /** The cores the desktop program may run on, where it is held to fewer than the machine has. */
    __VORLIN_CORES__?: number;
  }
}

// Workers beyond the cores the program may use would take their time from the page's thread.
function usableCores(): number {
  const fromHost = typeof window === 'undefined' ? undefined : window.__VORLIN_CORES__;
  if (typeof fromHost === 'number' && fromHost >= 1) return fromHost;
  return typeof navigator === 'undefined' ? 2 : navigator.hardwareConcurrency || 2;
}

// Workers start one at a time, the next once the last has answered: each loads its script
// through the page's thread, and all of them at once held it for about 100 ms.
let wantedWorkers = 0;

function start(): PoolWorker[] {
  if (workers) return workers;
  workers = [];
  wantedWorkers = Math.max(1, Math.min(MAX_WORKERS, usableCores() - 1));
  startNext();
  if (workers.length === 0) broken = true;
  return workers;
}

function startNext() {
  if (!workers || broken || workers.length >= wantedWorkers) return;
  const worker = startMarkdownTreeWorker();
  if (!worker) {
    wantedWorkers = workers.length;
    return;
  }
  const entry: PoolWorker = { worker, jobs: new Map() };
  let answered = false;
  worker.onmessage = (event: MessageEvent<TreeResponse>) => {
    if (!answered) {
      answered = true;
      startNext();
    }
    const job = entry.jobs.get(event.data.id);
    entry.jobs.delete(event.data.id);
    if (job) finish(job, 'tree' in event.data ? event.data.tree : null);
    pump();
  };
  // A worker that cannot run (its script refused or failed): the page parses everything itself.
  worker.onerror = () => fail();
  workers.push(entry);
}

function fail() {
  broken = true;
  const lost = [...(workers ?? []).flatMap((entry) => [...entry.jobs.values()]), ...waiting.splice(0)];
  for (const entry of workers ?? []) entry.worker.terminate();
  workers = [];
  for (const job of lost) finish(job, null);
}

function finish(job: Job, tree: ChunkTree) {
  pending.delete(job.id);
  if (!cancelled.delete(job.id)) job.done(tree);
}

function pump() {
  for (const entry of workers ?? []) {
    while (entry.jobs.size < JOBS_PER_WORKER && waiting.length > 0) {
      const job = waiting.shift()!;
      if (cancelled.delete(job.id)) {
        pending.delete(job.id);
        continue;
      }
      entry.jobs.set(job.id, job);
      entry.worker.postMessage({ id: job.id, text: job.text } satisfies TreeRequest);
    }
  }
}

/** Whether chunks can be parsed off the page's thread here. */
export function markdownTreeWorkersAvailable(): boolean {
  if (!broken) start();
  return !broken;
}

/**
 * Parses the chunk in a worker, in the order asked (`first`: before every chunk still waiting);
 * returns what cancels the request.
 */
export function requestMarkdownTree(text: string, done: (tree: ChunkTree) => void, first = false): () => void {
  if (!markdownTreeWorkersAvailable()) {
    done(null);
    return () => undefined;
  }
  const id = nextId;
  nextId += 1;
  pending.add(id);
  const job = { id, text, done };
  if (first) waiting.unshift(job);
  else waiting.push(job);
  pump();
  return () => {
    if (pending.has(id)) cancelled.add(id);
  };
}
