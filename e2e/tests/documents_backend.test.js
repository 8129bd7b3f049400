import assert from 'node:assert/strict';
import { readdir, readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { answerKeysInPage, createProject, projectFolder } from '../support/fixtures.js';
import { Program } from '../support/program.js';

const GUIDE = '# Guide\n\nGrüße aus Köln — 東京.\n';

let program;
let folder;
let project;
before(async () => {
  program = await Program.start();
  folder = await projectFolder({ 'guide/a.md': GUIDE, 'README.md': '# Root\n' });
  project = await createProject(program, 'Docs', folder);
});
after(async () => {
  await program?.stop();
});

// The record's keys in the order the page receives them.
const RECORD_KEYS = ['path', 'name', 'content', 'size', 'lastModified'];

const lastModifiedOf = async (file) => {
  const { mtimeNs } = await stat(file, { bigint: true });
  return new Date(Number(mtimeNs / 1000000n)).toISOString();
};

test('read_markdown_file answers the document as it is on disk', async () => {
  const file = path.join(folder, 'guide/a.md');
  const args = { projectId: project.id, path: 'guide/a.md' };
  assert.deepEqual(await answerKeysInPage(program, 'read_markdown_file', args), RECORD_KEYS);
  assert.deepEqual(await program.invoke('read_markdown_file', args), {
    ok: true,
    value: {
      path: 'guide/a.md',
      name: 'a.md',
      content: GUIDE,
      size: Buffer.byteLength(GUIDE),
      lastModified: await lastModifiedOf(file),
    },
  });
});

test('save_markdown_file writes the exact bytes and answers the saved record', async () => {
  const file = path.join(folder, 'guide/a.md');
  const content = '# Guide\r\n\r\nÜberarbeitet, mit Tab\tund Emoji 🚀.\n\n';
  const answer = await program.invoke('save_markdown_file', {
    projectId: project.id,
    path: 'guide/a.md',
    content,
  });
  assert.equal(answer.ok, true, JSON.stringify(answer));
  const bytes = await readFile(file);
  assert.deepEqual(bytes, Buffer.from(content, 'utf8'));
  assert.deepEqual(answer.value, {
    path: 'guide/a.md',
    name: 'a.md',
    content,
    size: bytes.length,
    lastModified: await lastModifiedOf(file),
  });
  // The atomic writer leaves nothing of its own beside the document.
  assert.deepEqual((await readdir(path.join(folder, 'guide'))).sort(), ['a.md']);
  const reread = await program.invoke('read_markdown_file', {
    projectId: project.id,
    path: 'guide/a.md',
  });
  assert.equal(reread.value.content, content);
  assert.deepEqual(
    await answerKeysInPage(program, 'save_markdown_file', { projectId: project.id, path: 'guide/a.md', content }),
    RECORD_KEYS,
  );
});

test('a save to a missing file answers "File not found" and creates nothing', async (t) => {
  const before = (await readdir(folder, { recursive: true })).sort();
  for (const missing of ['missing.md', 'guide/missing.md', 'new/missing.md']) {
    await t.test(missing, async () => {
      assert.deepEqual(
        await program.invoke('save_markdown_file', {
          projectId: project.id,
          path: missing,
          content: '# New\n',
        }),
        { ok: false, error: { error: 'File not found', status: 404 } },
      );
    });
  }
  assert.deepEqual((await readdir(folder, { recursive: true })).sort(), before);
});
