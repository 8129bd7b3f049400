import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { Program, freshProfile, waitFor } from '../support/program.js';
import { pressUntil, settledOf } from '../support/x11_keys.js';

const run = promisify(execFile);

let program;
let folder;
before(async () => {
  const profile = await freshProfile();
  folder = path.join(profile.root, 'work', 'Start here');
  await mkdir(folder, { recursive: true });
  program = await Program.start(profile);
});
after(async () => {
  await program?.stop();
});

async function dialogWindow() {
  return waitFor(
    async () => {
      const { stdout } = await run('xdotool', [
        'search',
        '--onlyvisible',
        '--pid',
        String(program.pid),
        '--name',
        '^Choose a project folder$',
      ]);
      return stdout.split('\n').filter(Boolean)[0];
    },
    { what: 'the folder dialog' },
  );
}

const options = (extra = {}) => ({
  options: { directory: true, multiple: false, title: 'Choose a project folder', ...extra },
});

test("the native folder dialog shows with the page's title; Escape answers null", async () => {
  const answer = program.invoke('plugin:dialog|open', options());
  const id = await dialogWindow();
  await pressUntil(id, ['Escape'], settledOf(answer));
  assert.deepEqual(await answer, { ok: true, value: null });
});

test('choosing in the dialog answers the folder it was opened at', async () => {
  const answer = program.invoke('plugin:dialog|open', options({ defaultPath: folder }));
  const id = await dialogWindow();
  await pressUntil(id, ['Return'], settledOf(answer));
  assert.deepEqual(await answer, { ok: true, value: folder });
});

test('bad options are refused without a dialog', async () => {
  const answer = await program.invoke('plugin:dialog|open', { options: { directory: 'yes' } });
  assert.equal(answer.ok, false);
  assert.match(answer.error, /`directory`/);
});
