// The real save dialog of save_export_html, driven with keys: its title, the suggested name,
// cancelling, and the question before an existing file is replaced.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { Program, freshProfile, sleep, waitFor } from '../support/program.js';
import { visibleWindowTitled, visibleWindows } from '../support/x11.js';
import { pressUntil, settledOf } from '../support/x11_keys.js';
import { requestWindowClose } from '../support/x11_close.js';

const run = promisify(execFile);

let program;
let work;
before(async () => {
  const profile = await freshProfile();
  work = path.join(profile.root, 'saved exports');
  await mkdir(work, { recursive: true });
  program = await Program.start(profile);
});
after(async () => {
  await program?.stop();
});

async function focus(id) {
  await run('xdotool', ['windowfocus', '--sync', id]).catch(() => {});
}

async function saveDialog() {
  return waitFor(
    async () => {
      const { stdout } = await run('xdotool', [
        'search',
        '--onlyvisible',
        '--pid',
        String(program.pid),
        '--name',
        '^Save HTML export$',
      ]);
      return stdout.split('\n').filter(Boolean)[0];
    },
    { what: 'the save dialog' },
  );
}

// Puts the folder in front of the suggested name, which the dialog shows in its name field.
async function chooseFolder(id) {
  await sleep(300);
  await focus(id);
  await run('xdotool', ['key', 'Home']);
  await run('xdotool', ['type', '--delay', '5', `${work}/`]);
}

const windowNamed = (title) =>
  waitFor(() => visibleWindowTitled(program.pid, title), { what: `the window "${title}"` });

test('Escape cancels: the answer is a null path and nothing is written', async () => {
  const answer = program.invoke('save_export_html', { fileName: 'guide.html', html: '<p>x</p>' });
  const id = await saveDialog();
  await pressUntil(id, ['Escape'], settledOf(answer));
  assert.deepEqual(await answer, { ok: true, value: { path: null } });
  assert.deepEqual(await readdir(work), []);
});

test('the suggested name is saved in the folder the user picks', async () => {
  const html = '<!doctype html><p>chosen</p>';
  const answer = program.invoke('save_export_html', { fileName: 'My guide.html', html });
  const id = await saveDialog();
  await chooseFolder(id);
  await pressUntil(id, ['Return'], settledOf(answer));
  const target = path.join(work, 'My guide.html');
  assert.deepEqual(await answer, { ok: true, value: { path: target } });
  assert.equal(await readFile(target, 'utf8'), html);
});

test('an existing file is replaced only after the dialog has asked', async () => {
  const target = path.join(work, 'existing.html');
  await writeFile(target, 'the older export');
  const answer = program.invoke('save_export_html', { fileName: 'existing.html', html: 'new' });
  const id = await saveDialog();
  await chooseFolder(id);
  const before = await visibleWindows(program.pid);
  await focus(id);
  await run('xdotool', ['key', 'Return']);
  const question = await waitFor(
    async () => {
      const now = await visibleWindows(program.pid);
      return now.find((window) => !before.includes(window));
    },
    { what: 'the question before replacing' },
  );
  assert.equal(await readFile(target, 'utf8'), 'the older export');
  await pressUntil(question, ['Return'], settledOf(answer));
  assert.deepEqual(await answer, { ok: true, value: { path: target } });
  assert.equal(await readFile(target, 'utf8'), 'new');
});

test('without a test printer the print window shows the print dialog', async () => {
  const answer = await program.invoke('print_export_html', {
    title: 'Dialog',
    html: '<!doctype html><p>to the printer</p>',
  });
  assert.deepEqual(answer, { ok: true, value: null });
  const printWindow = await windowNamed('Dialog \u2014 Print');
  const dialog = await windowNamed('Print');
  await pressUntil(dialog, ['Escape'], async () => !(await visibleWindows(program.pid)).includes(dialog));
  await requestWindowClose(printWindow);
  await waitFor(async () => !(await visibleWindows(program.pid)).includes(printWindow), {
    what: 'the print window to close',
  });
});
