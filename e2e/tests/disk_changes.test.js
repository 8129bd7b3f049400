// Changes on disk are never missed in the real window: a project folder moved away and back, a
// file rewritten faster than the debounce window, Ctrl+S right after an outside edit, and a
// document deleted while it is edited.
import assert from 'node:assert/strict';
import { mkdir, readFile, rename, rm, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { press as pressKeys } from '../support/keys.js';
import { Program, freshProfile, sleep, waitFor } from '../support/program.js';

const { By, Key } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const README = '# Disk fixture\n\nThe open document.\n';
const OVERWRITE_QUESTION = 'This file was changed outside the app. Overwrite it with your edits?';
const RECREATE_QUESTION = 'This file was deleted outside the app. Save your edits to create it again?';
const CHANGED_BANNER = 'This file was changed outside the app. Your unsaved edits are kept.';
const DELETED_BANNER = 'This file was deleted outside the app.';

let program;
let folder;
const readme = () => path.join(folder, 'README.md');

const script = (body, ...args) => program.driver.executeScript(body, ...args);
const pageText = () => script('return document.body.innerText');
const editorOpen = () => script('return !!document.querySelector("textarea[aria-label=\'Markdown source\']")');

const press = (...keys) => pressKeys(program.driver, ...keys);

const button = (label) => program.driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`));

// Opens the editor on the open document and types; answers the editor text.
async function editWith(words) {
  await (await button('Edit Markdown')).click();
  const area = await program.driver.findElement(By.css('textarea[aria-label="Markdown source"]'));
  await waitFor(() => script('return document.activeElement === arguments[0]', area), { what: 'the text area focus' });
  await press(Key.CONTROL, Key.END);
  await area.sendKeys(words);
  await waitFor(
    () => script('return [...document.querySelectorAll(".docs-badge")].some((b) => b.textContent === "Unsaved")'),
    { what: 'the Unsaved badge' },
  );
  return area.getAttribute('value');
}

async function alertText() {
  const question = await waitFor(() => program.driver.switchTo().alert(), { what: 'a question' });
  return [question, await question.getText()];
}

before(async () => {
  const profile = await freshProfile();
  folder = path.join(profile.root, 'fixture');
  await mkdir(path.join(folder, 'guide'), { recursive: true });
  await writeFile(readme(), README);
  await writeFile(path.join(folder, 'guide', 'busy.md'), '# Busy\n');
  program = await Program.start(profile);
  const created = await program.invoke('create_project', { input: { name: 'Disk', folderPath: folder } });
  assert.equal(created.ok, true, JSON.stringify(created.error));
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(() => script('return decodeURIComponent(location.pathname) === "/docs/README.md"'), {
    what: 'the default document',
  });
  await waitFor(() => script('return document.querySelector(".markdown-body h1")?.textContent === "Disk fixture"'), {
    what: 'the rendered document',
  });
  // The layout asks for the watch once the project is active; its answer comes after the scan.
  await waitFor(async () => (await program.invoke('watch_project', {})).ok, { what: 'the watch' });
});

after(async () => {
  await program?.stop();
});

// Each test leaves the normal view with the file as the test left it on disk.
afterEach(async () => {
  if (await editorOpen()) {
    await (await button('Cancel')).click();
    const question = await program.driver
      .switchTo()
      .alert()
      .catch(() => null);
    if (question) await question.accept();
  }
  await waitFor(async () => !(await editorOpen()), { what: 'the editor to close' });
});

test('a project folder moved away and back is watched again: an outside edit raises the banner', async () => {
  const draft = await editWith(' Draft words.');
  await rename(folder, `${folder}.away`);
  await sleep(600);
  await rename(`${folder}.away`, folder);
  await sleep(600);
  await writeFile(readme(), '# Written after the move back\n');
  await waitFor(async () => (await pageText()).includes(CHANGED_BANNER), { timeout: 10000, what: 'the change banner' });
  assert.equal(
    await (await program.driver.findElement(By.css('textarea[aria-label="Markdown source"]'))).getAttribute('value'),
    draft,
  );
  await program.waitForPaint();
  await program.screenshot(path.join(artifacts, 'disk-moved-back-banner.png'));
});

test('a document rewritten ten times a second for five seconds is heard within a second each time', async () => {
  await script(`
    window.__busyHeard = [];
    window.__VORLIN_HOST__.listen('docs-changed', (payload) => {
      if (payload.paths.includes('guide/busy.md')) window.__busyHeard.push(Date.now());
    });`);
  await sleep(200);
  const writes = [];
  const start = Date.now();
  for (let i = 0; Date.now() - start < 5000; i += 1) {
    writes.push(Date.now());
    await writeFile(path.join(folder, 'guide', 'busy.md'), `# Busy ${i}\n`);
    await sleep(100 - ((Date.now() - start) % 100));
  }
  await sleep(1500);
  const heard = await script('return window.__busyHeard');
  assert.ok(writes.length >= 45, `${writes.length} writes`);
  const waits = writes.map((written) => {
    const next = heard.find((time) => time >= written);
    return next === undefined ? Infinity : next - written;
  });
  const longest = Math.max(...waits);
  assert.ok(longest <= 1000, `longest wait ${longest} ms over ${writes.length} writes, ${heard.length} events`);
});

test('Ctrl+S right after an outside edit asks before writing', async () => {
  await writeFile(readme(), README);
  await waitFor(() => script('return document.querySelector(".markdown-body h1")?.textContent === "Disk fixture"'), {
    what: 'the document as on disk',
  });
  await editWith(' Mine.');
  // No wait: the change notification is still inside the debounce window.
  await writeFile(readme(), '# Outside edit\n');
  await press(Key.CONTROL, 's');
  const [question, asked] = await alertText();
  assert.equal(asked, OVERWRITE_QUESTION);
  await question.dismiss();
  await sleep(300);
  assert.equal(await readFile(readme(), 'utf8'), '# Outside edit\n');
  assert.equal(await editorOpen(), true);
});

test('a document deleted while edited: the banner says so, the edits stay, saving asks once and writes them back', async () => {
  await writeFile(readme(), README);
  await waitFor(() => script('return document.querySelector(".markdown-body h1")?.textContent === "Disk fixture"'), {
    what: 'the document as on disk',
  });
  const edits = await editWith(' Kept after the deletion.');
  await rm(readme());
  await waitFor(async () => (await pageText()).includes(DELETED_BANNER), {
    timeout: 10000,
    what: 'the deleted banner',
  });
  assert.equal(
    await (await program.driver.findElement(By.css('textarea[aria-label="Markdown source"]'))).getAttribute('value'),
    edits,
  );
  await program.waitForPaint();
  await program.screenshot(path.join(artifacts, 'disk-deleted-banner.png'));

  await press(Key.CONTROL, 's');
  const [question, asked] = await alertText();
  assert.equal(asked, RECREATE_QUESTION);
  await question.accept();
  await waitFor(() => stat(readme()).then(() => true), { what: 'the file to be back' });
  assert.equal(await readFile(readme(), 'utf8'), edits);
  await waitFor(async () => !(await editorOpen()), { what: 'the editor to close' });
  assert.equal(
    await program.driver
      .switchTo()
      .alert()
      .then(
        () => true,
        () => false,
      ),
    false,
  );
  assert.doesNotMatch(await pageText(), /deleted outside the app/);
  assert.equal(await script('return decodeURIComponent(location.pathname)'), '/docs/README.md');
});
