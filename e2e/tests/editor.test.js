// Editing and moving between documents in the real window: saving with the shortcut, a change on
// disk during an edit, quick search, find in document, and Back and Forward.
import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { press as pressKeys } from '../support/keys.js';
import { Program, freshProfile, waitFor } from '../support/program.js';

const { By, Key } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const README = '# Editor fixture\n\nThe first document.\n';
const NOTES = '# Notes\n\nA quokka lives here. Another quokka, and a third quokka.\n';
const WINDOWS = '# Windows lines\r\n\r\nWritten with CR LF.\r\n';

let program;
let folder;

const script = (body, ...args) => program.driver.executeScript(body, ...args);
const text = (selector) => script('return document.querySelector(arguments[0])?.textContent ?? null', selector);
async function screenshot(name) {
  await program.waitForPaint();
  await program.screenshot(path.join(artifacts, name));
}

const pathname = () => script('return decodeURIComponent(location.pathname)');

const press = (...keys) => pressKeys(program.driver, ...keys);

async function button(label) {
  return program.driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`));
}

async function openDocument(name) {
  // The list reloads after a save, which may renew its rows under the click.
  await waitFor(
    async () => {
      await (
        await program.driver.findElement(By.xpath(`//*[contains(@class,"file-tree-row")][normalize-space()="${name}"]`))
      ).click();
      return true;
    },
    { what: `the row of ${name}` },
  );
  await waitFor(async () => (await pathname()) === `/docs/${name}`, { what: `${name} to open` });
  await waitFor(() => script('return !!document.querySelector(".markdown-body h1")'), { what: `${name} to render` });
}

async function source() {
  return program.driver.findElement(By.css('textarea[aria-label="Markdown source"]'));
}

before(async () => {
  const profile = await freshProfile();
  folder = path.join(profile.root, 'fixture');
  await mkdir(folder, { recursive: true });
  await writeFile(path.join(folder, 'README.md'), README);
  await writeFile(path.join(folder, 'notes.md'), NOTES);
  await writeFile(path.join(folder, 'windows.md'), WINDOWS);
  program = await Program.start(profile);
  const created = await program.invoke('create_project', { input: { name: 'Editor', folderPath: folder } });
  assert.equal(created.ok, true, JSON.stringify(created.error));
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(async () => (await pathname()) === '/docs/README.md', { what: 'the default document' });
  await waitFor(() => text('.markdown-body h1'), { what: 'the rendered document' });
});

after(async () => {
  await program?.stop();
});

test('an edit saved with Ctrl+S reaches the file on disk', async () => {
  await (await button('Edit Markdown')).click();
  const area = await source();
  await waitFor(() => script('return document.activeElement === arguments[0]', area), {
    what: 'the text area to take the focus',
  });
  await press(Key.CONTROL, Key.END);
  await area.sendKeys('\nSaved with the shortcut.');
  await waitFor(
    () => script('return [...document.querySelectorAll(".docs-badge")].some((b) => b.textContent === "Unsaved")'),
    { what: 'the Unsaved badge' },
  );
  await screenshot('editor-split.png');
  const typed = await area.getAttribute('value');
  assert.ok(typed.startsWith(README.trimEnd()) && typed.endsWith('Saved with the shortcut.'), typed);
  await press(Key.CONTROL, 's');
  await waitFor(
    async () => (await readFile(path.join(folder, 'README.md'), 'utf8')).includes('Saved with the shortcut.'),
    { what: 'the saved bytes on disk' },
  );
  assert.equal(await readFile(path.join(folder, 'README.md'), 'utf8'), typed);
  await waitFor(() => script('return !document.querySelector("textarea[aria-label=\'Markdown source\']")'), {
    what: 'the editor to close',
  });
  assert.match(await text('.markdown-body'), /Saved with the shortcut\./);
});

test('a document written with CR LF keeps its line endings when an edit is saved', async () => {
  await openDocument('windows.md');
  await (await button('Edit Markdown')).click();
  await waitFor(() => script('return document.activeElement?.getAttribute("aria-label") === "Markdown source"'), {
    what: 'the text area to take the focus',
  });
  await press(Key.CONTROL, Key.END);
  await program.driver.actions().sendKeys('One more line.', Key.ENTER).perform();
  await press(Key.CONTROL, 's');
  const file = path.join(folder, 'windows.md');
  await waitFor(async () => (await readFile(file, 'utf8')).includes('One more line.'), {
    what: 'the saved bytes on disk',
  });
  assert.equal(await readFile(file, 'utf8'), `${WINDOWS}One more line.\r\n`);
  await openDocument('README.md');
});

test('a change on disk during an edit raises the banner and keeps the edits', async () => {
  await (await button('Edit Markdown')).click();
  const area = await source();
  await area.sendKeys(Key.END, ' Draft words.');
  const draft = await area.getAttribute('value');
  await writeFile(path.join(folder, 'README.md'), '# Changed elsewhere\n');
  await waitFor(
    () =>
      script(
        'return document.body.innerText.includes("This file was changed outside the app. Your unsaved edits are kept.")',
      ),
    { what: 'the change banner' },
  );
  assert.equal(await (await source()).getAttribute('value'), draft);
  await screenshot('editor-changed-on-disk.png');
  // Cancel takes the version on disk.
  await (await button('Cancel')).click();
  await waitFor(async () => (await text('.markdown-body h1')) === 'Changed elsewhere', { what: 'the version on disk' });
  assert.equal(await readFile(path.join(folder, 'README.md'), 'utf8'), '# Changed elsewhere\n');
});

test('quick search finds a word of another document and opens it at the match', async () => {
  await press(Key.CONTROL, 'k');
  const input = await waitFor(() => program.driver.findElement(By.css('input[aria-label="Quick search documents"]')), {
    what: 'the quick search dialog',
  });
  await waitFor(() => script('return document.activeElement === arguments[0]', input), {
    what: 'the search input focus',
  });
  await input.sendKeys('quokka');
  await waitFor(async () => (await text('[data-quick-search-index="0"]'))?.includes('notes.md'), {
    what: 'the result',
  });
  await screenshot('editor-quick-search.png');
  await input.sendKeys(Key.ENTER);
  await waitFor(async () => (await pathname()) === '/docs/notes.md', { what: 'notes.md to open' });
  await waitFor(() => script('return document.querySelectorAll("mark[data-doc-search-match]").length === 3'), {
    what: 'the find marks',
  });
  assert.equal(await script('return document.querySelector("input[aria-label=\'Find in document\']").value'), 'quokka');
  assert.equal(
    await script('return document.querySelector("mark[data-doc-search-active=\'true\']")?.textContent'),
    'quokka',
  );
});

test('find in document counts the matches and steps through them', async () => {
  const find = await program.driver.findElement(By.css('input[aria-label="Find in document"]'));
  // Typed over a selection, as a user would: WebDriver's clear() sets the value behind React's back,
  // and a render in between puts the old query back.
  await script('arguments[0].focus(); arguments[0].select()', find);
  await find.sendKeys('quokka');
  await waitFor(() => script('return document.body.innerText.includes("1 of 3 matches")'), { what: 'the count' });
  await (await program.driver.findElement(By.css('button[aria-label="Next match"]'))).click();
  await waitFor(() => script('return document.body.innerText.includes("2 of 3 matches")'), {
    what: 'the second match',
  });
  const active = await script(`return [...document.querySelectorAll('mark[data-doc-search-match]')]
    .map((mark) => mark.getAttribute('data-doc-search-active'))`);
  assert.deepEqual(active, ['false', 'true', 'false']);
  await screenshot('editor-find.png');
  await (await program.driver.findElement(By.css('button[aria-label="Previous match"]'))).click();
  await (await program.driver.findElement(By.css('button[aria-label="Previous match"]'))).click();
  await waitFor(() => script('return document.body.innerText.includes("3 of 3 matches")'), { what: 'the wrap-around' });
});

test('typing in split mode with an active find marks the new text; full screen and Escape', async () => {
  await (await button('Edit Markdown')).click();
  const area = await source();
  const marks = () =>
    script(`return [...document.querySelectorAll('.markdown-editor-preview mark[data-doc-search-match]')]
    .map((mark) => mark.textContent)`);
  await waitFor(async () => (await marks()).length === 3, { what: 'the marks in the rendered pane' });
  await press(Key.CONTROL, Key.END);
  for (const word of [' quokka', ' **quokka**', ' plain']) {
    await area.sendKeys(word);
    await waitFor(
      () =>
        script(
          `return document.querySelector('.markdown-editor-preview .markdown-body')
      ?.textContent.endsWith(arguments[0])`,
          word.replace(/\*/g, '').trim(),
        ),
      { what: `the rendering of "${word}"` },
    );
  }
  await waitFor(async () => (await marks()).length === 5, { what: 'the marks of the typed words' });
  assert.equal(await script('return !!document.querySelector("[role=alert]")'), false);
  await (await button('Full Screen')).click();
  assert.equal(await script('return document.body.classList.contains("markdown-editor-fullscreen")'), true);
  await screenshot('editor-fullscreen.png');
  await press(Key.ESCAPE);
  await waitFor(() => script('return !document.body.classList.contains("markdown-editor-fullscreen")'), {
    what: 'Escape to leave full screen',
  });
  await (await button('Cancel')).click();
  await waitFor(() => script('return !document.querySelector("textarea[aria-label=\'Markdown source\']")'), {
    what: 'the editor to close',
  });
});

test('Back and Forward move through the visited documents', async () => {
  await openDocument('README.md');
  await openDocument('notes.md');
  const back = await program.driver.findElement(
    By.css('[role="group"][aria-label="Document history"] button:first-child'),
  );
  assert.equal(await back.getAttribute('aria-label'), 'Back to README.md');
  await back.click();
  await waitFor(async () => (await pathname()) === '/docs/README.md', { what: 'Back' });
  const forward = await program.driver.findElement(
    By.css('[role="group"][aria-label="Document history"] button:last-child'),
  );
  await waitFor(async () => (await forward.getAttribute('aria-label')) === 'Forward to notes.md', {
    what: 'Forward to be offered',
  });
  await forward.click();
  await waitFor(async () => (await pathname()) === '/docs/notes.md', { what: 'Forward' });
  // Alt+Left outside any field goes back too.
  await (
    await waitFor(() => program.driver.findElement(By.css('.markdown-body h1')), { what: 'notes.md to render' })
  ).click();
  await press(Key.ALT, Key.ARROW_LEFT);
  await waitFor(async () => (await pathname()) === '/docs/README.md', { what: 'Alt+Left' });
});

test('leaving the page through the sidebar with unsaved edits asks first', async () => {
  await (await button('Edit Markdown')).click();
  const area = await source();
  await area.sendKeys(Key.END, ' Not saved yet.');
  const draft = await area.getAttribute('value');
  const projectsLink = () => program.driver.findElement(By.css('a.nav-item[href="/projects"]'));

  await (await projectsLink()).click();
  let question = await program.driver.switchTo().alert();
  assert.equal(await question.getText(), 'Discard unsaved markdown changes?');
  await question.dismiss();
  assert.equal(await pathname(), '/docs/README.md');
  assert.equal(await (await source()).getAttribute('value'), draft);

  await (await projectsLink()).click();
  question = await program.driver.switchTo().alert();
  await question.accept();
  await waitFor(async () => (await pathname()) === '/projects', { what: 'the Projects page' });
  assert.doesNotMatch(await readFile(path.join(folder, 'README.md'), 'utf8'), /Not saved yet/);
});
