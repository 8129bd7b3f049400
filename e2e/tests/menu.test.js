// The native menu bar: its accelerators reach the page, F11 toggles full screen and the
// keyboard shortcut list opens in a dialog of its own while the window stays usable.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { Program, freshProfile, sleep, waitFor } from '../support/program.js';
import { visibleWindows, windowSize, windowTitle } from '../support/x11.js';
import { pressUntil as pressKeysUntil } from '../support/x11_keys.js';

const run = promisify(execFile);

let program;
let windowManager;
let mainWindow;
let dialogLog;
let startedAt;

// Full screen is the window manager's to grant; the test display has none of its own.
before(async () => {
  windowManager = spawn('openbox', ['--sm-disable'], { stdio: 'ignore' });
  await sleep(500);
  const profile = await freshProfile();
  // The new-project form opens the folder picker: answered at once, as cancelled.
  profile.env.VORLIN_TEST_PICK_FOLDER = '';
  // Updates from a port nothing listens on; the updater's dialogs are logged, not shown.
  dialogLog = path.join(profile.root, 'update-dialogs.jsonl');
  Object.assign(profile.env, {
    VORLIN_UPDATE_ENDPOINT: 'https://127.0.0.1:1/vorlin/latest.json',
    VORLIN_TEST_UPDATE_DIALOGS: dialogLog,
  });
  startedAt = Date.now();
  program = await Program.start(profile);
  mainWindow = await waitFor(
    async () => {
      for (const id of await visibleWindows(program.pid)) {
        if ((await windowTitle(id)) === 'Vorlin') return id;
      }
      return undefined;
    },
    { what: 'the main window' },
  );
});
after(async () => {
  await program?.stop();
  if (windowManager && windowManager.exitCode === null) {
    const exited = new Promise((resolve) => windowManager.once('exit', resolve));
    windowManager.kill('SIGTERM');
    await exited;
  }
});

// A toggle such as F11 must not be pressed again before its effect has had time to show.
const pressUntil = (window, keys, done, what) =>
  pressKeysUntil(window, keys, done, { settle: 1500, attempts: 12, what });

async function namedWindows(name) {
  const { stdout } = await run('xdotool', [
    'search',
    '--all',
    '--onlyvisible',
    '--pid',
    String(program.pid),
    '--name',
    `^${name}$`,
  ]).catch(() => ({ stdout: '' }));
  return stdout.split('\n').filter(Boolean);
}

test('Ctrl+K reaches the page as the menu action "quick-search"', async () => {
  await program.driver.executeAsyncScript(`
    const done = arguments[0];
    window.__menuActions = [];
    window.__VORLIN_HOST__.listen('menu-action', (id) => window.__menuActions.push(id)).then(() => done());`);
  await pressUntil(
    mainWindow,
    ['ctrl+k'],
    async () => (await program.driver.executeScript('return window.__menuActions')).includes('quick-search'),
    'the quick-search menu action',
  );
  assert.deepEqual(await program.driver.executeScript('return window.__menuActions'), ['quick-search']);
});

test('Ctrl+N opens the Projects page for a new project', async () => {
  await pressUntil(
    mainWindow,
    ['ctrl+n'],
    async () => (await program.driver.executeScript('return location.pathname')) === '/projects',
    'the Projects page',
  );
  assert.deepEqual(await program.driver.executeScript('return window.__menuActions'), ['quick-search', 'new-project']);
});

test("Alt+W and Alt+C are the page's: no menu takes them", async () => {
  await program.driver.executeScript(`
    window.__altKeys = [];
    window.addEventListener('keydown', (event) => { if (event.altKey) window.__altKeys.push(event.key); });`);
  const keys = () => program.driver.executeScript('return window.__altKeys');
  await pressUntil(mainWindow, ['alt+w'], async () => (await keys()).includes('w'), 'Alt+W in the page');
  await pressUntil(mainWindow, ['alt+c'], async () => (await keys()).includes('c'), 'Alt+C in the page');
});

test('F11 turns full screen on and off again', async () => {
  const before = await windowSize(mainWindow);
  await pressUntil(mainWindow, ['F11'], async () => (await windowSize(mainWindow)).width === 1920, 'full screen');
  assert.deepEqual(await windowSize(mainWindow), { width: 1920, height: 1080 });
  await pressUntil(
    mainWindow,
    ['F11'],
    async () => (await windowSize(mainWindow)).width === before.width,
    'the window to come back',
  );
  assert.deepEqual(await windowSize(mainWindow), before);
});

test('the keyboard shortcuts dialog opens from the Help menu and closes', async () => {
  // F10 opens the menu bar; Left wraps round to Help; Down picks its first item.
  await pressUntil(
    mainWindow,
    ['Escape', 'F10', 'Left', 'Down', 'Return'],
    async () => (await namedWindows('Keyboard Shortcuts')).length > 0,
    'the shortcuts dialog',
  );
  const [dialog, ...more] = await namedWindows('Keyboard Shortcuts');
  assert.deepEqual(more, []);
  // The dialog does not block: the page still answers.
  assert.equal(await program.driver.executeScript('return 6 * 7'), 42);
  await pressUntil(
    dialog,
    ['Escape'],
    async () => (await namedWindows('Keyboard Shortcuts')).length === 0,
    'the dialog to close',
  );
});

const updateDialogs = async () =>
  (await readFile(dialogLog, 'utf8').catch(() => ''))
    .split('\n')
    .filter(Boolean)
    .map((line) => JSON.parse(line));

test('Check for Updates\u2026 in the Help menu reports a failed check in a dialog', async () => {
  // The silent start-up check (3 s after start) has failed by then without a dialog.
  await sleep(Math.max(0, startedAt + 5000 - Date.now()));
  assert.deepEqual(await updateDialogs(), []);
  await pressUntil(
    mainWindow,
    ['Escape', 'F10', 'Left', 'Down', 'Down', 'Return'],
    async () => (await updateDialogs()).length > 0,
    'the update dialog',
  );
  const [failure, ...more] = await updateDialogs();
  assert.deepEqual(more, []);
  assert.equal(failure.kind, 'error');
  assert.equal(failure.title, 'Vorlin Updates');
  assert.match(failure.text, /^Could not check for updates\.\n\nThe request failed: /);
});
