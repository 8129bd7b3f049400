// The updater against a loopback HTTPS release server: the start-up check offers the release,
// downloads it with progress in the page, verifies it and hands it to the (test) installer.
import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, beforeEach, test } from 'node:test';
import webdriver from 'selenium-webdriver';
import { createProject } from '../support/fixtures.js';
import { Program, freshProfile, waitFor } from '../support/program.js';
import { PACKAGE_NAME, RELEASE_VERSION, UpdateServer } from '../support/update_server.js';

const { By } = webdriver;

let server;
before(async () => {
  server = await UpdateServer.start();
});
after(async () => {
  await server?.stop();
});
beforeEach(async () => {
  await server.reset();
});

async function startProgram(answers, prepare) {
  const profile = await freshProfile();
  Object.assign(profile.env, server.env(answers));
  if (prepare) await prepare(profile);
  return Program.start(profile);
}

// Records every update notice state the page shows, and every progress event, from now on.
async function recordNotices(program) {
  await program.driver.executeAsyncScript(`
    const done = arguments[0];
    window.__notices = [];
    window.__progress = [];
    window.__VORLIN_HOST__.listen('update-progress', (p) => window.__progress.push(p)).then(() => done());
    const seen = () => {
      const notice = document.querySelector('.update-progress');
      const state = notice
        ? notice.querySelector('.update-progress-title').textContent + ' | ' +
          notice.querySelector('.update-progress-detail').textContent
        : 'none';
      if (window.__notices[window.__notices.length - 1] !== state) window.__notices.push(state);
    };
    new MutationObserver(seen).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });`);
}
const notices = (program) => program.driver.executeScript('return window.__notices');
const progress = (program) => program.driver.executeScript('return window.__progress');

test('an available update is offered, downloaded with progress, verified and installed', async () => {
  const program = await startProgram(['Install', 'Later']);
  try {
    await recordNotices(program);
    await waitFor(async () => (await server.installerRuns()).length === 1, {
      timeout: 30000,
      what: 'the installer to run',
    });
    const [run] = await server.installerRuns();
    assert.equal(path.basename(run), PACKAGE_NAME);
    assert.deepEqual(await readFile(server.installed), server.package);

    await waitFor(async () => (await server.dialogs()).length === 3, { what: 'the last dialog' });
    const [question, installed, later] = await server.dialogs();
    assert.deepEqual(question, {
      kind: 'info',
      title: 'Update Available',
      text: `Vorlin ${RELEASE_VERSION} is available (you have 0.1.3).\n\nFaster search. <b>not markup</b>\n\nDownload and install it now?`,
      buttons: ['Install', 'Later'],
      answer: 'Install',
    });
    assert.equal(installed.title, 'Update Installed');
    assert.equal(installed.text, `Vorlin ${RELEASE_VERSION} is installed. Restart now to use it?`);
    assert.deepEqual(installed.buttons, ['Restart', 'Later']);
    assert.equal(later.title, 'Vorlin Updates');
    assert.equal(later.text, `Vorlin ${RELEASE_VERSION} will start the next time you open the app.`);

    await waitFor(
      async () => (await notices(program)).some((n) => n.startsWith(`Vorlin ${RELEASE_VERSION} is installed`)),
      { what: 'the done notice' },
    );
    const shown = await notices(program);
    const downloading = shown.filter((n) => n.startsWith(`Downloading Vorlin ${RELEASE_VERSION} | `));
    assert.ok(downloading.length >= 3, `the download's progress shows: ${shown.join('\n')}`);
    assert.ok(
      downloading.some((n) => / of 384 KB · \d+%$/.test(n)),
      shown.join('\n'),
    );
    assert.ok(shown.includes(`Installing Vorlin ${RELEASE_VERSION} | This can take a moment. Keep the app open.`));
    assert.equal(shown.at(-1), `Vorlin ${RELEASE_VERSION} is installed | Restart the app to use it.`);
  } finally {
    await program.stop();
  }
});

test('a tampered package is refused and the installer never runs', async () => {
  server.tampered = true;
  const program = await startProgram(['Install']);
  try {
    await recordNotices(program);
    await waitFor(async () => (await server.dialogs()).length === 2, { timeout: 30000, what: 'the error dialog' });
    const [, failure] = await server.dialogs();
    assert.equal(failure.kind, 'error');
    assert.equal(failure.title, 'Vorlin Updates');
    assert.equal(
      failure.text,
      `Could not install Vorlin ${RELEASE_VERSION}.\n\n` +
        'The update is not trusted: the update package does not match its signature.',
    );
    assert.deepEqual(await server.installerRuns(), []);
    await waitFor(async () => (await notices(program)).at(-1) === 'none', { what: 'the notice to go' });
    assert.ok((await notices(program)).some((n) => n.startsWith('Downloading')));
    const phases = (await progress(program)).map((p) => p.phase).filter((p, i, all) => p !== all[i - 1]);
    assert.deepEqual(phases, ['downloading', 'installing', 'finished']);
    assert.deepEqual((await progress(program)).at(-1), { phase: 'finished', version: RELEASE_VERSION, ok: false });
  } finally {
    await program.stop();
  }
});

test('with unsaved edits in the editor nothing is downloaded or installed', async () => {
  const release = server.holdManifest();
  let folder;
  const program = await startProgram(['Install'], async (profile) => {
    folder = path.join(profile.root, 'docs');
    await mkdir(folder, { recursive: true });
    await writeFile(path.join(folder, 'README.md'), '# Draft\n\nText.\n');
  });
  try {
    await createProject(program, 'Drafts', folder);
    await program.driver.navigate().refresh();
    await program.waitForBridge();
    await waitFor(() => program.driver.executeScript('return !!document.querySelector(".markdown-body h1")'), {
      what: 'the document',
    });
    await (await program.driver.findElement(By.xpath('//button[normalize-space()="Edit Markdown"]'))).click();
    const area = await program.driver.findElement(By.css('textarea[aria-label="Markdown source"]'));
    await area.sendKeys('\nNot saved yet.');
    await waitFor(
      () =>
        program.driver.executeScript(
          'return [...document.querySelectorAll(".docs-badge")].some((b) => b.textContent === "Unsaved")',
        ),
      { what: 'the Unsaved badge' },
    );
    release();

    await waitFor(async () => (await server.dialogs()).length === 2, { timeout: 30000, what: 'the warning' });
    const [question, warning] = await server.dialogs();
    assert.equal(question.title, 'Update Available');
    assert.deepEqual(
      [warning.kind, warning.title, warning.text],
      [
        'warning',
        'Vorlin Updates',
        'You have unsaved changes. Save or discard them, then choose Check for Updates\u2026 again.',
      ],
    );
    assert.deepEqual(server.requests, ['/vorlin/latest.json']);
    assert.deepEqual(await server.installerRuns(), []);
    assert.equal(await readFile(path.join(folder, 'README.md'), 'utf8'), '# Draft\n\nText.\n');
  } finally {
    release();
    await program.driver?.executeScript('window.onbeforeunload = null').catch(() => {});
    await program.stop();
  }
});

test('an oversized manifest and a redirect to plain http are refused without a dialog', async () => {
  const cases = [
    ['oversized', /\[updater\] The download is larger than the 1048576 bytes allowed\./],
    ['redirect-to-http', /\[updater\] The request failed: Protocol "http" not supported/],
  ];
  for (const [mode, line] of cases) {
    server.manifestMode = mode;
    const program = await startProgram(['Install']);
    try {
      await waitFor(async () => line.test(program.driverLog), {
        timeout: 15000,
        what: `the ${mode} failure on standard error`,
      });
      assert.deepEqual(await server.dialogs(), []);
      assert.deepEqual(server.requests, ['/vorlin/latest.json']);
    } finally {
      await program.stop();
      await server.reset();
    }
  }
});
