import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { Program, freshProfile, sleep, waitFor } from '../support/program.js';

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

// Keys go to the focused window (GTK ignores synthetic key events sent to a window). A dialog
// that has just been mapped may not take keys yet, so the key is pressed until it has answered.
async function pressInDialog(id, key, answer) {
  const settled = answer.then(() => true);
  for (let attempt = 0; attempt < 20; attempt += 1) {
    await run('xdotool', ['windowfocus', '--sync', id]).catch(() => {});
    await run('xdotool', ['key', key]);
    if (await Promise.race([settled, sleep(500).then(() => false)])) return;
  }
}

async function dialogWindow() {
  return waitFor(async () => {
    const { stdout } = await run('xdotool', [
      'search', '--onlyvisible', '--pid', String(program.pid), '--name', '^Choose a project folder$',
    ]);
    return stdout.split('\n').filter(Boolean)[0];
  }, { what: 'the folder dialog' });
}

const options = (extra = {}) => ({
  options: { directory: true, multiple: false, title: 'Choose a project folder', ...extra },
});

test('the native folder dialog shows with the page\'s title; Escape answers null', async () => {
  const answer = program.invoke('plugin:dialog|open', options());
  const id = await dialogWindow();
  await pressInDialog(id, 'Escape', answer);
  assert.deepEqual(await answer, { ok: true, value: null });
});

test('choosing in the dialog answers the folder it was opened at', async () => {
  const answer = program.invoke('plugin:dialog|open', options({ defaultPath: folder }));
  const id = await dialogWindow();
  await pressInDialog(id, 'Return', answer);
  assert.deepEqual(await answer, { ok: true, value: folder });
});

test('bad options are refused without a dialog', async () => {
  const answer = await program.invoke('plugin:dialog|open', { options: { directory: 'yes' } });
  assert.equal(answer.ok, false);
  assert.match(answer.error, /`directory`/);
});
