import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import type { TreeRequest } from './markdownTreePool';

// Workers that note what they were sent and answer only when told to.
const started = vi.hoisted(() => [] as Array<{ sent: TreeRequest[]; answer: (index: number) => void }>);
vi.mock('./startMarkdownTreeWorker', () => ({
  startMarkdownTreeWorker: () => {
    const sent: TreeRequest[] = [];
    const worker = {
      onmessage: null as ((event: { data: unknown }) => void) | null,
      onerror: null,
      postMessage: (request: TreeRequest) => sent.push(request),
      terminate: () => undefined,
    };
    started.push({ sent, answer: (index) => worker.onmessage?.({ data: { id: sent[index].id, tree: '{}' } }) });
    return worker;
  },
}));

describe('tree workers', () => {
  beforeEach(() => {
    vi.resetModules();
    started.length = 0;
  });
  afterEach(() => {
    delete window.__VORLIN_CORES__;
    vi.unstubAllGlobals();
  });

  test.each([
    ['the machine has 8 cores', undefined, 8, 4],
    ['the program may use 2 of 8', 2, 8, 1],
    ['the program may use 3 of 8', 3, 8, 2],
    ['the program may use 1', 1, 8, 1],
  ])('%s: as many workers as leave the page a core, one after another', async (_name, usable, machine, workers) => {
    if (usable !== undefined) window.__VORLIN_CORES__ = usable;
    vi.stubGlobal('navigator', { hardwareConcurrency: machine });
    const pool = await import('./markdownTreePool');
    expect(pool.markdownTreeWorkersAvailable()).toBe(true);
    for (let index = 0; index < 40; index += 1) pool.requestMarkdownTree(`chunk ${index}`, () => undefined);
    // The next starts only once the last one has answered.
    for (let count = 1; count <= workers; count += 1) {
      expect(started).toHaveLength(count);
      started[count - 1].answer(0);
    }
    expect(started).toHaveLength(workers);
  });

  test('a chunk asked for first goes before every chunk still waiting', async () => {
    window.__VORLIN_CORES__ = 2;
    const pool = await import('./markdownTreePool');
    const done = vi.fn();
    for (let index = 0; index < 10; index += 1) pool.requestMarkdownTree(`chunk ${index}`, done);
    pool.requestMarkdownTree('wanted now', done, true);
    const [worker] = started;
    // The worker holds a few at a time; the rest wait in the page.
    expect(worker.sent.map((request) => request.text)).not.toContain('wanted now');
    worker.answer(0);
    expect(worker.sent.at(-1)?.text).toBe('wanted now');
    expect(done).toHaveBeenCalledWith('{}');
  });
});
