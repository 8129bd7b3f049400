import { vi } from 'vitest';
import { installFakeHost } from '../../test/fakeHost';
import { markdownEntry } from '../../test/markdownEntries';
import { QuickSearchClient } from './quickSearchClient';
import { startQuickSearchWorker } from './startQuickSearchWorker';

vi.mock('./startQuickSearchWorker', () => ({ startQuickSearchWorker: vi.fn(() => null) }));

const normal = { exact: false, caseSensitive: false };
const files = [markdownEntry('a.md'), markdownEntry('docs/b.md')];
const hit = (path: string) => ({
  ...markdownEntry(path),
  content: undefined,
  title: path,
  locationLabel: '.',
  matchSnippet: path,
});

// Answers each quick_search when the test says so.
function backend() {
  const pending: { args: Record<string, unknown>; answer: () => void; stop: () => void }[] = [];
  const host = installFakeHost({
    quick_search: (args) =>
      new Promise((resolve) => {
        pending.push({
          args,
          answer: () => resolve({ count: 2, results: [hit(`${args.text as string}.md`)] }),
          stop: () => resolve({ superseded: true }),
        });
      }),
    locate_quick_search_match: (args) => ({ query: args.text, occurrence: 1 }),
  });
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  return { host, pending, settle };
}

describe('quick search in the desktop program', () => {
  test('asks the backend, with no worker and no texts fetched, and says it reads until the backend has them', async () => {
    const { host, pending, settle } = backend();
    const client = new QuickSearchClient();
    client.sync('p1', files);
    expect(client.status).toEqual({ state: 'reading', projectId: 'p1' });
    await settle();
    expect(pending.map(({ args }) => args)).toEqual([
      { projectId: 'p1', text: '', exact: false, caseSensitive: false },
    ]);
    pending.shift()!.answer();
    await settle();
    expect(client.status).toMatchObject({ state: 'ready', projectId: 'p1', count: 2 });

    const found = client.search('alpha', { exact: true, caseSensitive: true });
    await settle();
    expect(pending[0].args).toEqual({ projectId: 'p1', text: 'alpha', exact: true, caseSensitive: true });
    pending.shift()!.answer();
    expect((await found)?.map((result) => result.path)).toEqual(['alpha.md']);

    expect(await client.locate('alpha.md', 'alpha', normal)).toEqual({ query: 'alpha', occurrence: 1 });
    expect(host.invoke).toHaveBeenLastCalledWith('locate_quick_search_match', {
      projectId: 'p1',
      path: 'alpha.md',
      text: 'alpha',
      exact: false,
      caseSensitive: false,
    });
    expect(new Set(host.commandNames())).toEqual(new Set(['quick_search', 'locate_quick_search_match']));
    expect(startQuickSearchWorker).not.toHaveBeenCalled();
    client.close();
  });

  test('asks for each text at once and passes on only the answer to the newest', async () => {
    const { pending, settle } = backend();
    const client = new QuickSearchClient();
    client.sync('p1', files);
    await settle();
    pending.shift()!.answer();
    await settle();

    const typed = ['r', 're', 'rem', 'remo'].map((text) => client.search(text, normal));
    await settle();
    expect(pending.map(({ args }) => args.text)).toEqual(['r', 're', 'rem', 'remo']);
    // The backend stops what was typed over; whatever it answers for those is dropped.
    pending[0].answer();
    pending[1].stop();
    await settle();
    // Stopped by one asked before it that reached the backend later: "remo" is asked again.
    pending[3].stop();
    await settle();
    expect(pending.map(({ args }) => args.text)).toEqual(['r', 're', 'rem', 'remo', 'remo']);
    pending[2].answer();
    pending[4].answer();
    const answers = await Promise.all(typed);
    expect(answers.slice(0, 3)).toEqual([null, null, null]);
    expect(answers[3]?.map((result) => result.path)).toEqual(['remo.md']);
    pending.length = 0;

    // A new file list asks again for fresh results, without reading anything.
    client.sync('p1', [...files, markdownEntry('c.md')]);
    expect(client.status).toMatchObject({ state: 'ready', count: 3 });
    expect(pending).toEqual([]);
    client.close();
  });
});
