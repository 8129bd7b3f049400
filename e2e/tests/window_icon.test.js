import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { copyFile, mkdir } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { Program, freshProfile, waitFor } from '../support/program.js';
import { visibleWindowTitled } from '../support/x11.js';

const run = promisify(execFile);
const icons = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../icons');

// The sizes of the images in the window's _NET_WM_ICON, as xprop lists them.
async function windowIconSizes(program) {
  const id = await waitFor(() => visibleWindowTitled(program.pid, 'Vorlin'), { what: 'the main window' });
  const { stdout } = await run('xprop', ['-id', id, '_NET_WM_ICON'], { maxBuffer: 64 << 20 });
  return [...stdout.matchAll(/Icon \((\d+) x (\d+)\)/g)].map(([, w, h]) => `${w}x${h}`);
}

test('run from the build tree, the window carries the embedded icon', async () => {
  const program = await Program.start();
  try {
    assert.deepEqual((await windowIconSizes(program)).sort(), ['128x128', '48x48']);
  } finally {
    await program.stop();
  }
});

test("with the icon installed in the theme, the window takes the theme's icon", async () => {
  const profile = await freshProfile();
  // A theme folder that has the icon at 32 px only: a size the embedded icon does not have.
  const share = path.join(profile.root, 'share');
  const apps = path.join(share, 'icons/hicolor/32x32/apps');
  await mkdir(apps, { recursive: true });
  await copyFile(path.join(icons, '32x32.png'), path.join(apps, 'com.velmora.vorlin.png'));
  profile.env.XDG_DATA_DIRS = [share, process.env.XDG_DATA_DIRS || '/usr/local/share:/usr/share'].join(':');
  const program = await Program.start(profile);
  try {
    assert.deepEqual(await windowIconSizes(program), ['32x32']);
  } finally {
    await program.stop();
  }
});
