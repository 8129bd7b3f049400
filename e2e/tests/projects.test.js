import assert from 'node:assert/strict';
import { mkdir, readFile, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import webdriver from 'selenium-webdriver';
import { pressAndCarry, startDragSource, wiggleAndRelease, windowGeometry } from '../support/drag.js';
import { Program, freshProfile, waitFor } from '../support/program.js';
import { visibleWindows } from '../support/x11.js';

const { By, Key } = webdriver;

let program;
let driver;
let work;
let guide;
before(async () => {
  const profile = await freshProfile();
  work = path.join(profile.root, 'work');
  guide = path.join(work, 'Guide');
  for (const folder of ['docs/archive', 'notes']) await mkdir(path.join(guide, folder), { recursive: true });
  await writeFile(path.join(guide, 'README.md'), '# Guide\n');
  // The folder picker answers this path instead of showing itself.
  profile.env.VORLIN_TEST_PICK_FOLDER = guide;
  program = await Program.start(profile);
  driver = program.driver;
  // The start route has redirected before the tests navigate.
  await waitFor(async () => (await driver.getCurrentUrl()) === 'vorlin://localhost/docs', {
    what: 'the start page',
  });
  // The first render waits for the start's answers: the shell may come after the address.
  const projectsLink = By.xpath('//nav//a[normalize-space(.)="Projects"]');
  await waitFor(async () => (await driver.findElements(projectsLink)).length > 0, { what: 'the navigation' });
});
after(async () => {
  await program?.stop();
});

const xpathText = (text) => `"${text}"`;
const byButton = (name) => By.xpath(`//button[@title=${xpathText(name)} or normalize-space(.)=${xpathText(name)}]`);
const nameField = () => driver.findElement(By.css('input[placeholder="Client docs"]'));
const folderField = () => driver.findElement(By.css('input[placeholder="/absolute/path/to/project"]'));
const exclusionsField = () => driver.findElement(By.css('textarea.projects-textarea'));

async function click(name) {
  const button = await waitFor(
    async () => {
      const found = await driver.findElement(byButton(name));
      return (await found.isEnabled()) ? found : undefined;
    },
    { what: `the button ${name}` },
  );
  await button.click();
}

// Typed as a user types: the line breaks as Enter presses.
async function replaceText(element, text) {
  await element.click();
  await element.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
  const lines = text.split('\n');
  await element.sendKeys(...lines.flatMap((line, i) => (i === 0 ? [line] : [Key.ENTER, line])));
}

const script = (source, ...args) => driver.executeScript(source, ...args);

async function noticeText() {
  return waitFor(
    async () => {
      const text = await script('return document.querySelector(".projects-notice")?.textContent ?? ""');
      return text || undefined;
    },
    { what: 'the page notice' },
  );
}

async function expectNotice(text) {
  let last = '';
  await waitFor(async () => (last = await noticeText()) === text, { what: `the notice "${text}"` }).catch((error) => {
    throw new Error(`${error.message}; the page says "${last}"`);
  });
}

const cardNames = () =>
  script('return [...document.querySelectorAll(".projects-card-name")].map((h) => h.textContent)');

const topbarChoice = () =>
  script(`const select = document.querySelector('select[aria-label="Select active project"]');
    return { disabled: select.disabled, value: select.value,
      options: [...select.options].map((o) => o.textContent),
      chosen: select.selectedOptions[0]?.textContent ?? null };`);

async function registryRecords() {
  const text = await readFile(program.profile.env.VORLIN_PROJECTS_CONFIG, 'utf8');
  return JSON.parse(text).projects;
}

test('a project is created through the form with the folder picker', async () => {
  await driver.findElement(By.xpath('//nav//a[normalize-space(.)="Projects"]')).click();
  await waitFor(async () => (await driver.getCurrentUrl()) === 'vorlin://localhost/projects', {
    what: 'the Projects page',
  });
  await click('New project');
  await waitFor(async () => (await folderField().getAttribute('value')) === guide, {
    what: 'the picked folder in the form',
  });
  assert.equal(await nameField().getAttribute('value'), 'Guide');

  await exclusionsField().sendKeys('docs/archive');
  await click('Create project');
  await expectNotice('Project created.');

  assert.deepEqual(await cardNames(), ['Guide']);
  const card = await driver.findElement(By.css('.projects-card'));
  assert.match(await card.getAttribute('class'), /projects-card--active/);
  assert.match(await card.getText(), /Active/);
  assert.match(await card.getText(), /Skip: docs\/archive/);
  assert.equal(await nameField().getAttribute('value'), '');
  assert.deepEqual(await topbarChoice(), {
    disabled: false,
    value: (await registryRecords())[0].id,
    options: ['Guide'],
    chosen: 'Guide',
  });
  const [record] = await registryRecords();
  assert.equal(record.folderPath, guide);
  assert.deepEqual(record.excludedMarkdownFolders, ['docs/archive']);
});

test('its name and exclusions are edited', async () => {
  await click('Edit Guide');
  assert.equal(await driver.findElement(By.css('.projects-section-title')).getText(), 'Edit project');
  await replaceText(nameField(), 'Guide docs');
  await replaceText(exclusionsField(), 'notes\n\\docs\\archive\\');
  await click('Save changes');
  await expectNotice('Project updated.');

  assert.deepEqual(await cardNames(), ['Guide docs']);
  assert.deepEqual(await script('return [...document.querySelectorAll(".projects-chip")].map((c) => c.textContent)'), [
    'Skip: docs/archive',
    'Skip: notes',
  ]);
  assert.equal((await topbarChoice()).chosen, 'Guide docs');
  assert.equal(await driver.findElement(By.css('.projects-section-title')).getText(), 'Create project');
});

test('it is disabled and enabled again', async () => {
  await click('Disable Guide docs');
  await expectNotice('Project disabled.');
  assert.match(await driver.findElement(By.css('.projects-card')).getText(), /Disabled/);
  assert.deepEqual(await topbarChoice(), {
    disabled: true,
    value: '',
    options: ['No enabled projects'],
    chosen: 'No enabled projects',
  });

  await click('Enable Guide docs');
  await expectNotice('Project enabled.');
  assert.doesNotMatch(await driver.findElement(By.css('.projects-card')).getText(), /Disabled/);
  const choice = await topbarChoice();
  assert.equal(choice.disabled, false);
  assert.equal(choice.chosen, 'Guide docs');
});

test('it is deleted without a question and its folder stays on disk', async () => {
  await click('Delete Guide docs');
  await expectNotice('Deleted Guide docs.');
  assert.deepEqual(await cardNames(), []);
  assert.match(await driver.findElement(By.css('.projects-empty')).getText(), /No projects saved yet/);
  assert.deepEqual(await registryRecords(), []);
  assert.ok((await stat(path.join(guide, 'README.md'))).isFile());
});

// Drags from a source window beside the program's onto the middle of its page.
async function dragOntoWindow(target, whileOver) {
  const [id] = await visibleWindows(program.pid);
  const frame = await windowGeometry(id);
  const uri = target.startsWith('/') ? pathToFileURL(target).href : target;
  const source = await startDragSource([uri], {
    x: frame.x + frame.width + 40,
    y: frame.y + 120,
  });
  try {
    const over = { x: frame.x + Math.floor(frame.width / 2), y: frame.y + Math.floor(frame.height / 2) };
    await pressAndCarry(source.centre, over);
    await whileOver?.();
    await wiggleAndRelease(over);
    return await source.outcome();
  } finally {
    await source.stop();
  }
}

const overlayShown = () => script('return !!document.querySelector(".desktop-drop-overlay")');

test('a folder dropped on the window opens the form filled with it', async () => {
  const dropped = path.join(work, 'Dropped Notes');
  await mkdir(dropped, { recursive: true });
  await driver.findElement(By.xpath('//nav//a[normalize-space(.)="Docs"]')).click();
  await waitFor(async () => (await driver.getCurrentUrl()).endsWith('/docs'), { what: 'the docs page' });

  const outcome = await dragOntoWindow(dropped, async () => {
    await waitFor(overlayShown, { what: 'the drop overlay' });
    assert.match(
      await driver.findElement(By.css('.desktop-drop-overlay')).getText(),
      /Drop a folder to add it as a project/,
    );
  });
  assert.equal(outcome, 'dropped');

  await waitFor(async () => (await driver.getCurrentUrl()) === 'vorlin://localhost/projects', {
    what: 'the Projects page after the drop',
  });
  await waitFor(async () => (await folderField().getAttribute('value')) === dropped, {
    what: 'the dropped folder in the form',
  });
  assert.equal(await nameField().getAttribute('value'), 'Dropped Notes');
  await waitFor(() => script('return document.activeElement?.getAttribute("placeholder") === "Client docs"'), {
    what: 'the Name field to have the focus',
  });
  assert.equal(await overlayShown(), false);
  assert.equal(await script('return window.history.state?.usr ?? null'), null);
  // The page was not replaced by the dropped folder.
  assert.equal(await driver.getCurrentUrl(), 'vorlin://localhost/projects');
});

test('a file dropped on the window is refused with a notice', async () => {
  const file = path.join(work, 'notes.txt');
  await writeFile(file, 'not a project\n');
  assert.equal(await dragOntoWindow(file), 'dropped');
  const notice = await waitFor(
    async () => {
      const text = await script('return document.querySelector(".desktop-notice")?.textContent ?? ""');
      return text || undefined;
    },
    { what: 'the desktop notice' },
  );
  assert.equal(notice, '"notes.txt" is a file. Drop a folder to add it as a project.');
  assert.equal(await driver.getCurrentUrl(), 'vorlin://localhost/projects');
  assert.equal(await folderField().getAttribute('value'), path.join(work, 'Dropped Notes'));
});

test('a dragged web address is refused and the page stays where it is', async () => {
  const before = await driver.getCurrentUrl();
  const outcome = await dragOntoWindow('https://example.com/guide/', async () => {
    assert.equal(await overlayShown(), false);
  });
  assert.equal(outcome, 'failed');
  assert.equal(await driver.getCurrentUrl(), before);
  assert.equal(await overlayShown(), false);
});
