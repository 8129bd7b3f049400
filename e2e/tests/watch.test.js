import assert from 'node:assert/strict';
import { mkdir, rename, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, beforeEach, test } from 'node:test';
import { createProject, projectFolder } from '../support/fixtures.js';
import { Program, waitFor } from '../support/program.js';

let program;
let folder;
let project;
before(async () => {
  program = await Program.start();
  // Lets the shell's own start-up calls (it unwatches while no project is active) go first:
  // they are made as soon as it has rendered.
  await waitFor(() => program.driver.executeScript('return !!document.getElementById("root")?.firstChild'), {
    what: 'the shell to render',
  });
  folder = await projectFolder({
    'a.md': '# A\n',
    'guide/intro.md': '# Intro\n',
    'node_modules/pkg/README.md': '# Package\n',
  });
  project = await createProject(program, 'Watched', folder);
  // Payloads of "docs-changed" as the page receives them, collected in a page global.
  const subscribed = await program.driver.executeAsyncScript(`
    const done = arguments[0];
    window.__docsChanged = [];
    window.__VORLIN_HOST__.listen('docs-changed', (payload) => window.__docsChanged.push(payload))
      .then(() => done(true), (error) => done(String(error)));`);
  assert.equal(subscribed, true);
  assert.deepEqual(await program.invoke('watch_project', { projectId: project.id }), {
    ok: true,
    value: null,
  });
});
after(async () => {
  await program?.stop();
});
beforeEach(async () => {
  await program.driver.executeScript('window.__docsChanged.length = 0;');
});

const received = () => program.driver.executeScript('return window.__docsChanged');

// Waits for the first payload that names the path and answers every payload received so far.
async function waitForPath(relative) {
  return waitFor(
    async () => {
      const payloads = await received();
      return payloads.some((payload) => payload.paths.includes(relative)) && payloads;
    },
    { timeout: 10000, what: `"docs-changed" naming ${relative}` },
  );
}

const write = async (relative, content) => {
  const file = path.join(folder, relative);
  await mkdir(path.dirname(file), { recursive: true });
  await writeFile(file, content);
};

test('an editor-style save (temporary file, then rename) reports the document once', async () => {
  await writeFile(path.join(folder, 'a.md.tmp'), '# A, edited\n');
  await rename(path.join(folder, 'a.md.tmp'), path.join(folder, 'a.md'));
  const payloads = await waitForPath('a.md');
  assert.deepEqual(
    payloads.find((payload) => payload.paths.includes('a.md')),
    {
      projectId: project.id,
      paths: ['a.md'],
    },
  );
  for (const payload of payloads) assert.ok(!payload.paths.includes('a.md.tmp'), payload.paths);
});

test('a document rewritten in a folder that existed before the watch is reported', async () => {
  await write('guide/intro.md', '# Intro, edited\n');
  const payloads = await waitForPath('guide/intro.md');
  assert.ok(payloads.every((payload) => payload.projectId === project.id));
});

test('a document in a folder made after the watch started is reported', async () => {
  await write('new/deep/c.md', '# C\n');
  const payloads = await waitForPath('new/deep/c.md');
  for (const { paths } of payloads) {
    assert.deepEqual(paths, [...new Set(paths)].sort(), 'paths are sorted and unique');
  }
});

test('changes under node_modules and to files that are not Markdown are not reported', async () => {
  await write('node_modules/pkg/README.md', '# Package, edited\n');
  await write('notes.txt', 'plain text\n');
  // A later document change: its event comes after any the earlier writes could cause.
  await write('marker.md', '# Marker\n');
  const payloads = await waitForPath('marker.md');
  const reported = payloads.flatMap((payload) => payload.paths);
  assert.ok(!reported.some((rel) => rel.startsWith('node_modules')), reported);
  assert.ok(!reported.includes('notes.txt'), reported);
});
