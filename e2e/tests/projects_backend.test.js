import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { projectFolder } from '../support/fixtures.js';
import { Program } from '../support/program.js';

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const UTC_MILLIS = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;

let program;
let folder;
let created;
before(async () => {
  program = await Program.start();
  folder = await projectFolder({ 'README.md': '# Handbook\n', 'notes.txt': 'not a folder' });
});
after(async () => {
  await program?.stop();
});

const registryFile = () => program.profile.env.VORLIN_PROJECTS_CONFIG;

test('create_project with a real folder answers the record and writes the registry', async () => {
  // The answer as JSON text made in the page: WebDriver does not keep the order of keys.
  const text = await program.driver.executeAsyncScript(
    `const [input, done] = arguments;
     window.__VORLIN_HOST__.invoke('create_project', { input })
       .then((value) => done(JSON.stringify(value)), (error) => done(JSON.stringify({ error })));`,
    { name: '  Handbook  ', folderPath: `${folder}/` },
  );
  const answer = JSON.parse(text);
  assert.deepEqual(Object.keys(answer), ['project'], text);
  created = answer.project;
  assert.deepEqual(Object.keys(created), [
    'id',
    'name',
    'folderPath',
    'enabled',
    'excludedMarkdownFolders',
    'createdAt',
    'updatedAt',
  ]);
  assert.match(created.id, UUID_V4);
  assert.match(created.createdAt, UTC_MILLIS);
  assert.deepEqual(created, {
    id: created.id,
    name: 'Handbook',
    folderPath: folder,
    enabled: true,
    excludedMarkdownFolders: [],
    createdAt: created.createdAt,
    updatedAt: created.createdAt,
  });
  assert.deepEqual(JSON.parse(await readFile(registryFile(), 'utf8')), { projects: [created] });
});

test('a bad folder answers its 400 message and leaves the registry as it was', async (t) => {
  assert.ok(created, 'needs the project of the first test');
  const before = await readFile(registryFile());
  for (const [label, folderPath, error] of [
    ['blank', '   ', 'folderPath is required'],
    ['relative', 'docs/handbook', 'folderPath must be an absolute path'],
    ['missing', path.join(folder, 'no-such-folder'), 'folderPath does not exist'],
    ['a file', path.join(folder, 'notes.txt'), 'folderPath must be a directory'],
    ['registered', folder, 'folderPath is already registered'],
    ['registered, spelled differently', `${folder}//./sub/..//`, 'folderPath is already registered'],
  ]) {
    await t.test(label, async () => {
      assert.deepEqual(await program.invoke('create_project', { input: { name: 'Other', folderPath } }), {
        ok: false,
        error: { error, status: 400 },
      });
    });
  }
  assert.deepEqual(await readFile(registryFile()), before);
  assert.deepEqual(await program.invoke('list_projects', {}), {
    ok: true,
    value: { projects: [created] },
  });
});

test('list_projects shows the project after a restart of the program', async () => {
  assert.ok(created, 'needs the project of the first test');
  await program.restart();
  assert.deepEqual(await program.invoke('list_projects', {}), {
    ok: true,
    value: { projects: [created] },
  });
});

test('an unreadable registry answers 500 with its prefix, and nothing is written', async () => {
  const broken = '{"projects": [';
  await writeFile(registryFile(), broken);
  const answer = await program.invoke('create_project', {
    input: { name: 'Other', folderPath: folder },
  });
  assert.equal(answer.ok, false);
  assert.equal(answer.error.status, 500);
  assert.match(answer.error.error, /^Invalid projects config: ./);
  assert.equal(await readFile(registryFile(), 'utf8'), broken);
});
