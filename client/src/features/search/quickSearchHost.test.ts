import { markdownEntry } from '../../test/markdownEntries';
import { createSearchHost, type FromSearchHost } from './quickSearchHost';
import type { MarkdownFileEntry } from '../../shared/documents/markdownFiles';

const normal = { exact: false, caseSensitive: false };
const listed = ({ content: _content, ...rest }: MarkdownFileEntry): MarkdownFileEntry => rest;

function setup(disk: Record<string, string>, unreadable: string[] = []) {
  const requests: string[] = [];
  const replies: FromSearchHost[] = [];
  const entries = () => Object.entries(disk).map(([path, content]) => markdownEntry(path, content));
  const handle = createSearchHost({
    post: (reply) => replies.push(reply),
    fetchJson: async (url) => {
      requests.push(url);
      if (url.startsWith('list:')) return entries().filter((entry) => !unreadable.includes(entry.path));
      const path = url.slice('doc:'.length);
      if (unreadable.includes(path)) throw new Error('stream did not contain valid UTF-8');
      return entries().find((entry) => entry.path === path);
    },
    listUrl: (projectId) => `list:${projectId}`,
    documentUrl: (path) => `doc:${path}`,
    defer: (callback) => setTimeout(callback, 0),
  });
  const settled = () => new Promise((resolve) => setTimeout(resolve, 5));
  const sync = async () => {
    handle({ type: 'sync', projectId: 'p1', files: entries().map(listed) });
    await settled();
  };
  const search = async (text: string) => {
    handle({ type: 'search', id: replies.length + 1, text, options: normal });
    await settled();
    const reply = replies[replies.length - 1];
    return reply.type === 'results' ? reply.results.map((result) => result.path) : reply;
  };
  return { requests, replies, handle, sync, search, settled };
}

describe('the search host', () => {
  test('reads every text with one listing, then only the documents that changed', async () => {
    const disk = { 'a.md': 'alpha', 'b.md': 'beta', 'c.md': 'gamma' };
    const host = setup(disk);
    await host.sync();
    expect(host.requests).toEqual(['list:p1']);
    expect(host.replies).toContainEqual({ type: 'ready', projectId: 'p1', count: 3 });
    expect(await host.search('beta')).toEqual(['b.md']);

    disk['b.md'] = 'delta now';
    delete (disk as Record<string, string>)['c.md'];
    (disk as Record<string, string>)['d.md'] = 'beta again';
    await host.sync();
    expect(host.requests.slice(1).sort()).toEqual(['doc:b.md', 'doc:d.md']);
    expect(await host.search('beta')).toEqual(['d.md']);
    expect(await host.search('gamma')).toEqual([]);
  });

  test('leaves out what cannot be read as text and does not read it again while unchanged', async () => {
    const host = setup({ 'a.md': 'alpha', 'latin.md': 'caf\u00e9' }, ['latin.md']);
    await host.sync();
    await host.sync();
    expect(host.requests).toEqual(['list:p1']);
    expect(await host.search('')).toEqual(['a.md']);
  });

  test('answers a search made while reading once the texts are in, and only the latest', async () => {
    const host = setup({ 'a.md': 'alpha' });
    host.handle({ type: 'sync', projectId: 'p1', files: [listed(markdownEntry('a.md', 'alpha'))] });
    host.handle({ type: 'search', id: 1, text: 'alp', options: normal });
    host.handle({ type: 'search', id: 2, text: 'alpha', options: normal });
    host.handle({ type: 'locate', id: 3, path: 'a.md', text: 'alpha', options: normal });
    await host.settled();
    const answers = host.replies.filter((reply) => reply.type !== 'ready');
    expect(answers).toEqual([
      { type: 'located', id: 3, location: { query: 'alpha', occurrence: 0 } },
      expect.objectContaining({ type: 'results', id: 2 }),
    ]);
    expect(JSON.stringify(answers)).not.toContain('"content"');
  });

  test('reports a listing that fails', async () => {
    const replies: FromSearchHost[] = [];
    const handle = createSearchHost({
      post: (reply) => replies.push(reply),
      fetchJson: async () => {
        throw new Error('Project not found');
      },
      listUrl: () => 'list',
      documentUrl: () => 'doc',
      defer: (callback) => setTimeout(callback, 0),
    });
    handle({ type: 'sync', projectId: 'p1', files: [] });
    await new Promise((resolve) => setTimeout(resolve, 5));
    expect(replies).toEqual([{ type: 'failed', projectId: 'p1', message: 'Project not found' }]);
  });
});
