import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { answerKeysInPage, projectFolder } from '../support/fixtures.js';
import { Program } from '../support/program.js';

// Each document's links, and the edges they should give, in discovery order.
const FILES = {
  'a.md':
    '# A\n[B](docs/b.md), [B again](./docs/b.md#top), [self](a.md), ' +
    '[web](https://example.org/b.md) and [[docs/c|the C doc]].\n',
  'docs/b.md': '# B\n[back](../a.md), [old](../archive/old.md), [[c]].\n',
  'docs/c.md': '# C\nNo links here.\n',
  'archive/old.md': '# Old\n[a](../a.md)\n',
  'node_modules/pkg/x.md': '[a](../../a.md)\n',
  // Links the viewer follows: an escaped space, an angle-bracket destination.
  'spaced.md': '[a](with%20space/my%20doc.md) and [b](<with space/my doc.md>)\n',
  'with space/my doc.md': '# Spaced\n',
};
const EDGES_FROM = {
  'a.md': ['docs/b.md', 'docs/c.md'],
  'docs/b.md': ['a.md', 'docs/c.md'],
  'docs/c.md': [],
  'spaced.md': ['with space/my doc.md'],
  'with space/my doc.md': [],
};

let program;
let project;
before(async () => {
  program = await Program.start();
  const folderPath = await projectFolder(FILES);
  const answer = await program.invoke('create_project', {
    input: { name: 'Graph', folderPath, excludedMarkdownFolders: ['archive'] },
  });
  assert.equal(answer.ok, true, JSON.stringify(answer));
  project = answer.value.project;
});
after(async () => {
  await program?.stop();
});

// The page's GET /api/doc-graph is this command with {projectId: the query's value or null}
// (the shim's route table is covered by the client's unit tests).
async function expectedGraph() {
  // Node and edge order follow the listing, whatever order the file system gives it.
  const listing = await program.invoke('list_markdown_files', { projectId: project.id });
  assert.equal(listing.ok, true, JSON.stringify(listing));
  const files = listing.value;
  assert.deepEqual(files.map((entry) => entry.path).sort(), Object.keys(EDGES_FROM).sort());

  const edges = files.flatMap(({ path: source }) => EDGES_FROM[source].map((target) => ({ source, target })));
  const linkCount = (id) => edges.filter((edge) => edge.source === id || edge.target === id).length;
  return {
    nodes: files.map((entry) => ({
      id: entry.path,
      label: entry.name,
      dir: entry.dir,
      linkCount: linkCount(entry.path),
    })),
    edges,
  };
}

for (const [label, projectId] of [
  ["the project's id", () => project.id],
  ['no id (null): the first enabled project', () => null],
]) {
  test(`get_doc_graph with ${label} answers the fixture project's graph`, async () => {
    const answer = await program.invoke('get_doc_graph', { projectId: projectId() });
    assert.deepEqual(answer, { ok: true, value: await expectedGraph() });
    assert.deepEqual(await answerKeysInPage(program, 'get_doc_graph', { projectId: projectId() }, 'nodes'), [
      ['nodes', 'edges'],
      ['id', 'label', 'dir', 'linkCount'],
    ]);
  });
}

test('get_doc_graph for an unknown project answers 404', async () => {
  assert.deepEqual(await program.invoke('get_doc_graph', { projectId: 'no-such-project' }), {
    ok: false,
    error: { error: 'Project not found: no-such-project', status: 404 },
  });
});
