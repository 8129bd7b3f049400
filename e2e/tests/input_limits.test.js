// Crafted input meets limits, not a crash: a command body nested a million deep, a registry
// nested 100,000 deep, a 30 GB document beside the rest of the project.
import assert from 'node:assert/strict';
import { mkdir, open, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { createProject, projectFolder } from '../support/fixtures.js';
import webdriver from 'selenium-webdriver';
import { freshProfile, Program, waitFor } from '../support/program.js';

const TOO_DEEP = 'nests deeper than 256 levels';

test('a command body nested a million deep is refused with 400 and the program goes on', async () => {
  const program = await Program.start();
  try {
    const folder = await projectFolder({ 'a.md': '# A\n' });
    await createProject(program, 'Deep', folder);
    const answer = await program.driver.executeAsyncScript(`
      const done = arguments[0];
      const depth = 1000000;
      const body = '{"path":"a.md","content":' + '['.repeat(depth) + ']'.repeat(depth) + '}';
      fetch('ipc://localhost/save_markdown_file', { method: 'POST', body })
        .then(async (response) => done({ status: response.status, text: await response.text() }),
              (error) => done({ status: 0, text: String(error) }));`);
    assert.equal(answer.status, 400);
    assert.equal(JSON.parse(answer.text), `invalid args for command \`save_markdown_file\`: the body ${TOO_DEEP}`);
    assert.equal(await readFile(path.join(folder, 'a.md'), 'utf8'), '# A\n');

    const read = await program.invoke('read_markdown_file', { path: 'a.md' });
    assert.equal(read.ok, true, JSON.stringify(read));
    assert.equal(read.value.content, '# A\n');
  } finally {
    await program.stop();
  }
});

test('a registry nested 100,000 deep is reported at start and left as it is', async () => {
  const profile = await freshProfile();
  const registry = profile.env.VORLIN_PROJECTS_CONFIG;
  const depth = 100000;
  const text = `{"projects": [], "other": ${'['.repeat(depth)}${']'.repeat(depth)}}`;
  await mkdir(path.dirname(registry), { recursive: true });
  await writeFile(registry, text);
  const message = `Invalid projects config: the file ${TOO_DEEP}`;

  const program = await Program.start(profile);
  try {
    await program.waitForPaint();
    await program.driver.findElement(webdriver.By.xpath('//nav//a[normalize-space(.)="Projects"]')).click();
    const shown = () => program.driver.executeScript('return document.body.innerText');
    // The page shows the failure's status; the command's answer carries the reason.
    await waitFor(async () => (await shown()).includes('Error: HTTP 500'), {
      what: 'the registry fault on the Projects page',
    }).catch(async (error) => {
      throw new Error(`${error.message}\n${await shown()}`);
    });
    assert.deepEqual(await program.invoke('list_projects', {}), { ok: false, error: { error: message, status: 500 } });
    const folder = await projectFolder({ 'a.md': '# A\n' });
    assert.deepEqual(await program.invoke('create_project', { input: { name: 'New', folderPath: folder } }), {
      ok: false,
      error: { error: message, status: 500 },
    });
    assert.equal(await readFile(registry, 'utf8'), text);
  } finally {
    await program.stop();
  }
});

test('a 30 GB document is refused with 413 while the rest of the project is listed, linked and searched', async () => {
  const folder = await projectFolder({
    'a.md': '# A\nSee [b](b.md) and [big](big.md): needle.\n',
    'b.md': '# B\n',
  });
  const big = await open(path.join(folder, 'big.md'), 'w');
  await big.truncate(30 * 1024 ** 3); // sparse: no disk
  await big.close();

  const program = await Program.start();
  try {
    await createProject(program, 'Huge', folder);
    assert.deepEqual(await program.invoke('read_markdown_file', { path: 'big.md' }), {
      ok: false,
      error: { error: 'File is too large to open: the limit is 64 MiB', status: 413 },
    });
    assert.deepEqual(await program.invoke('read_markdown_asset', { path: 'big.md' }), {
      ok: false,
      error: { error: 'File is too large to read: the limit is 64 MiB', status: 413 },
    });

    const listed = await program.invoke('list_markdown_files', { includeContent: true });
    assert.equal(listed.ok, true, JSON.stringify(listed));
    assert.deepEqual(listed.value.map((entry) => entry.path).sort(), ['a.md', 'b.md']);
    const plain = await program.invoke('list_markdown_files', {});
    assert.deepEqual(plain.value.map((entry) => entry.path).sort(), ['a.md', 'b.md', 'big.md']);

    const graph = await program.invoke('get_doc_graph', {});
    assert.equal(graph.ok, true, JSON.stringify(graph));
    assert.deepEqual(graph.value.nodes.map((node) => node.id).sort(), ['a.md', 'b.md', 'big.md']);
    assert.deepEqual(graph.value.edges.map((edge) => `${edge.source} -> ${edge.target}`).sort(), [
      'a.md -> b.md',
      'a.md -> big.md',
    ]);

    const found = await program.invoke('quick_search', { text: 'needle' });
    assert.equal(found.ok, true, JSON.stringify(found));
    assert.deepEqual(
      found.value.results.map((hit) => hit.path),
      ['a.md'],
    );
  } finally {
    await program.stop();
  }
});
