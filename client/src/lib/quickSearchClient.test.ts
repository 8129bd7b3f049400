import { vi } from 'vitest';
import { installFakeHost } from '../test/fakeHost';
import { markdownEntry } from '../test/markdownEntries';
import { QuickSearchClient } from './quickSearchClient';
import { startQuickSearchWorker } from '../workers/startQuickSearchWorker';

vi.mock('../workers/startQuickSearchWorker', () => ({ startQuickSearchWorker: vi.fn(() => null) }));

const normal = { exact: false, caseSensitive: false };
const files = [markdownEntry('a.md'), markdownEntry('docs/b.md')];
const hit = (path: string) => ({ ...markdownEntry(path), content: undefined, title: path, locationLabel: '.', matchSnippet: path });

// Answers each quick_search when the test says so.
function backend() {
  const pending: { args: Record<string, unknown>; answer: () => void }[] = [];
  const host = installFakeHost({
    quick_search: (args) =>
      new Promise((resolve) => {
        pending.push({ args, answer: () => resolve({ count: 2, results: [hit(`${args.text as string}.md`)] }) });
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
    expect(pending.map(({ args }) => args)).toEqual([{ projectId: 'p1', text: '', exact: false, caseSensitive: false }]);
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

  test('keeps one search in flight and asks only for the latest text after it', async () => {
    const { pending, settle } = backend();
    const client = new QuickSearchClient();
    client.sync('p1', files);
    await settle();
    pending.shift()!.answer();
    await settle();

    const typed = ['r', 're', 'rem', 'remo'].map((text) => client.search(text, normal));
    await settle();
    expect(pending.map(({ args }) => args.text)).toEqual(['r']);
    pending.shift()!.answer();
    await settle();
    // The answer for "r" is dropped; "re" and "rem" were typed over and never asked.
    expect(pending.map(({ args }) => args.text)).toEqual(['remo']);
    pending.shift()!.answer();
    const answers = await Promise.all(typed);
    expect(answers.slice(0, 3)).toEqual([null, null, null]);
    expect(answers[3]?.map((result) => result.path)).toEqual(['remo.md']);

    // A new file list asks again for fresh results, without reading anything.
    client.sync('p1', [...files, markdownEntry('c.md')]);
    expect(client.status).toMatchObject({ state: 'ready', count: 3 });
    expect(pending).toEqual([]);
    client.close();
  });
});
