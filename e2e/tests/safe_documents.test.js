// Documents are outside input: crafted nesting, very large files and markup that would navigate or
// restyle the window, each generated here and opened in the real window (the largest also in the
// editor).
import assert from 'node:assert/strict';
import { chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import webdriver from 'selenium-webdriver';
import { press as pressKeys } from '../support/keys.js';
import { Program, freshProfile, sleep, waitFor } from '../support/program.js';

const { By, Key, until } = webdriver;

const HOME = '# Home\n\nThe home document. Open the [build tool](tool.bin).\n';
const NESTED = `# Nested\n\n${'>'.repeat(20000)} word\n`;
const MANY = `# Many\n\n${Array.from({ length: 200000 }, (_, i) => `Paragraph ${i} with **bold** and \`code\` words.`).join('\n\n')}\n`;
const LONG_LINE = `${'lorem ipsum dolor sit amet '.repeat(Math.ceil(5_000_000 / 27))}`.slice(0, 5_000_000);
// About 1 MB of sections, each a heading and a paragraph with bold and code.
const SECTION_COUNT = 12000;
const CLOSING = 'The closing quokka paragraph.';
const SECTIONS = `# Sections\n\n${Array.from({ length: SECTION_COUNT }, (_, i) => `## Section ${i}\n\nParagraph ${i} with **bold** words and \`code\` in it.\n`).join('\n')}\n${CLOSING}\n`;
const REFRESH_TO = (target) => `# Refresh\n\n<meta http-equiv="refresh" content="0;url=${target}">\n\nStays here.\n`;
const STYLE = '# Styled\n\n<style>aside, nav { display: none !important }</style>\n\nStyled text.\n';

const LARGE = [
  { name: 'nested.md', text: NESTED, shows: '>>>>> word' },
  { name: 'many.md', text: MANY, shows: 'Paragraph 0 with bold and code words.' },
  { name: 'long-line.md', text: LONG_LINE, shows: 'lorem ipsum dolor' },
];

let program;
let folder;
let ranLog;

const script = (body, ...args) => program.driver.executeScript(body, ...args);
const pathname = () => script('return decodeURIComponent(location.pathname)');
const bodyText = () => script('return document.querySelector(".markdown-body")?.textContent ?? ""');
const press = (...keys) => pressKeys(program.driver, ...keys);
const button = (label) => program.driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`));

// The desktop's default application for shell scripts: records what it is asked to open.
async function installScriptHandler(profile) {
  ranLog = path.join(profile.root, 'ran.txt');
  const handler = path.join(profile.root, 'script-handler.sh');
  await writeFile(handler, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${ranLog}'\n`);
  await chmod(handler, 0o755);
  const applications = path.join(profile.env.XDG_DATA_HOME, 'applications');
  await mkdir(applications, { recursive: true });
  await writeFile(
    path.join(applications, 'e2e-script-handler.desktop'),
    `[Desktop Entry]\nType=Application\nName=E2E script handler\nExec=${handler} %u\nNoDisplay=true\nMimeType=application/x-shellscript;\n`,
  );
  await mkdir(profile.env.XDG_CONFIG_HOME, { recursive: true });
  await writeFile(
    path.join(profile.env.XDG_CONFIG_HOME, 'mimeapps.list'),
    '[Default Applications]\napplication/x-shellscript=e2e-script-handler.desktop\n',
  );
}

async function treeRow(name) {
  return program.driver.findElement(By.xpath(`//*[contains(@class,"file-tree-row")][normalize-space()="${name}"]`));
}

async function openDocument(name) {
  await (await waitFor(() => treeRow(name), { what: `${name} in the tree` })).click();
  await waitFor(async () => (await pathname()) === `/docs/${name}`, { what: `${name} to open` });
}

before(async () => {
  const profile = await freshProfile();
  folder = path.join(profile.root, 'project');
  await mkdir(folder, { recursive: true });
  await writeFile(path.join(folder, 'README.md'), HOME);
  for (const { name, text } of LARGE) await writeFile(path.join(folder, name), text);
  await writeFile(path.join(folder, 'sections.md'), SECTIONS);
  await writeFile(path.join(folder, 'refresh.md'), REFRESH_TO('vorlin://localhost/graph/docs'));
  await writeFile(path.join(folder, 'refresh-self.md'), REFRESH_TO('vorlin://localhost/docs/refresh-self.md'));
  await writeFile(path.join(folder, 'style.md'), STYLE);
  // A launcher the code viewer cannot show (a script it can show opens there instead).
  await writeFile(path.join(folder, 'tool.bin'), '#!/bin/sh\necho ran\n');
  await installScriptHandler(profile);
  program = await Program.start(profile);
  const created = await program.invoke('create_project', { input: { name: 'Outside input', folderPath: folder } });
  assert.equal(created.ok, true, JSON.stringify(created.error));
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(async () => (await bodyText()).includes('The home document.'), { what: 'the default document' });
});

after(async () => {
  await program?.stop();
});

for (const { name, shows } of LARGE) {
  test(`${name}: shows its first screen, and the window answers a click on another document within 1 s`, async () => {
    await openDocument(name);
    await waitFor(async () => (await bodyText()).includes(shows), {
      what: `the first screen of ${name}`,
      timeout: 30000,
    });
    const started = Date.now();
    await (await treeRow('README.md')).click();
    await waitFor(async () => (await bodyText()).includes('The home document.'), {
      what: 'the other document',
      interval: 20,
    });
    const answered = Date.now() - started;
    assert.ok(answered < 1000, `the other document showed ${answered} ms after the click`);
  });
}

test('many.md in the editor: the window answers a click within 1 s while it loads, and edits in the middle and at the end save every byte', async () => {
  await openDocument('many.md');
  await waitFor(async () => (await bodyText()).includes('Paragraph 0 with'), {
    what: 'the first screen of many.md',
    timeout: 30000,
  });
  await (await button('Edit Markdown')).click();
  const started = Date.now();
  await (await button('Full Screen')).click();
  await waitFor(() => script('return document.body.classList.contains("markdown-editor-fullscreen")'), {
    what: 'full screen',
    interval: 20,
  });
  const answered = Date.now() - started;
  assert.ok(answered < 1000, `the editor answered the click ${answered} ms after it`);
  await (await button('Exit Full Screen')).click();
  const area = await program.driver.findElement(By.css('textarea[aria-label="Markdown source"]'));
  // Scrolled to the middle, the text area holds the lines there, and a click types among them.
  const pane = await script('return arguments[0].closest("textarea").parentElement.parentElement.parentElement', area);
  await script('arguments[0].scrollTop = arguments[0].scrollHeight / 2', pane);
  await waitFor(() => script('return arguments[0].value.includes("Paragraph 100000 ")', area), {
    what: 'the middle lines',
  });
  await program.driver.actions().move({ origin: pane }).click().sendKeys('MARK').perform();
  await press(Key.CONTROL, Key.END);
  const typed = 'Typed at the end.';
  await program.driver.actions().sendKeys(typed).perform();
  await waitFor(
    () => script('return [...document.querySelectorAll(".docs-badge")].some((b) => b.textContent === "Unsaved")'),
    { what: 'the Unsaved badge' },
  );
  await press(Key.CONTROL, 's');
  const file = path.join(folder, 'many.md');
  await waitFor(async () => (await readFile(file, 'utf8')).endsWith(typed), { what: 'the saved file', timeout: 60000 });
  const saved = await readFile(file, 'utf8');
  const mark = saved.indexOf('MARK');
  assert.ok(mark > saved.length * 0.4 && mark < saved.length * 0.6, `the mark is at ${mark} of ${saved.length}`);
  const expected = `${MANY.slice(0, mark)}MARK${MANY.slice(mark)}${typed}`;
  assert.ok((await readFile(file)).equals(Buffer.from(expected)), 'the file holds the text and the typed words');
  await waitFor(() => script('return !document.querySelector("textarea[aria-label=\'Markdown source\']")'), {
    what: 'the editor to close',
    timeout: 30000,
  });
});

// A long document keeps only the chunks near the view in the page; the map only the rows in view.
const CHUNKS_IN_PAGE_AT_MOST = 60;
const chunksInPage = () => script('return document.querySelectorAll(".markdown-body .markdown-chunk").length');

// Scrolls the map up from its end, half a view at a time once the rows there are drawn, until
// the heading's row is drawn, and clicks it.
async function clickMapHeading(id) {
  await script('const map = document.querySelector(".markdown-document-map"); map.scrollTop = map.scrollHeight;');
  let tries = 0;
  await waitFor(
    () => {
      tries += 1;
      return script(
        `const link = document.querySelector('.markdown-document-map a[href="#${id}"]');
        if (link) { link.click(); return true; }
        const map = document.querySelector('.markdown-document-map');
        if (arguments[0] % 4 === 0) map.scrollTop -= map.clientHeight / 2;
        return false;`,
        tries,
      );
    },
    { what: `the map row of ${id}`, timeout: 60000, interval: 100 },
  );
}

// A failed wait on the long document says what the column held.
async function withColumnState(error) {
  const seen = await script(`
    const column = document.querySelector('.markdown-main-column');
    const chunks = [...(document.querySelector('.markdown-body .markdown-chunks')?.children ?? [])];
    const describe = (c) => c.className + ' ' + (c.dataset.chunk ?? c.style.height);
    return { scrollTop: column.scrollTop, scrollHeight: column.scrollHeight, clientHeight: column.clientHeight,
      visibility: document.visibilityState, first: chunks.slice(0, 3).map(describe), last: chunks.slice(-4).map(describe) };`);
  throw new Error(`${error.message}: ${JSON.stringify(seen)}`);
}

const headingAtTop = (id) =>
  waitFor(
    () =>
      script(`
        const column = document.querySelector('.markdown-main-column');
        const heading = document.querySelector('[data-heading-id="${id}"]');
        if (!heading) return false;
        const offset = heading.getBoundingClientRect().top - column.getBoundingClientRect().top;
        return Math.abs(offset - 24) < 2;`),
    { what: `${id} 24 px below the column top`, timeout: 30000 },
  );

test('a large document renders to its end while the window answers; then the map jumps and find marks there', async () => {
  await openDocument('sections.md');
  // Each check is a round trip through the page's thread: it answers within a second throughout.
  let slowest = 0;
  let mostChunks = 0;
  await waitFor(
    async () => {
      const asked = Date.now();
      const state = await script(`
        const chunks = document.querySelector('.markdown-body .markdown-chunks');
        return { all: chunks?.dataset.allRendered === 'true', inPage: document.querySelectorAll('.markdown-body .markdown-chunk').length };`);
      slowest = Math.max(slowest, Date.now() - asked);
      mostChunks = Math.max(mostChunks, state.inPage);
      return state.all;
    },
    { what: 'every chunk rendered', timeout: 180000, interval: 250 },
  );
  assert.ok(slowest < 1000, `the page took ${slowest} ms to answer`);
  assert.ok(mostChunks <= CHUNKS_IN_PAGE_AT_MOST, `${mostChunks} chunks were in the page at once`);
  // Scrolled to the end, the last paragraph is there, and stays while the chunks about it take
  // their heights.
  await script(
    'const column = document.querySelector(".markdown-main-column"); column.scrollTop = column.scrollHeight;',
  );
  await waitFor(
    () =>
      script(`
        let block = document.querySelector('.markdown-body .markdown-chunks')?.lastElementChild;
        while (block?.classList.contains('markdown-chunk')) block = block.lastElementChild;
        return block?.textContent ?? ''`).then((last) => last === CLOSING),
    { what: 'the last paragraph', timeout: 30000 },
  ).catch(withColumnState);

  // From the top again, the map's last heading and one far into the document land on their headings.
  await script('document.querySelector(".markdown-main-column").scrollTop = 0');
  await waitFor(async () => await script('return document.querySelector("[data-heading-id=\'sections\']") !== null'), {
    what: 'the first screen again',
  }).catch(withColumnState);
  const lastId = `section-${SECTION_COUNT - 1}`;
  await clickMapHeading(lastId);
  // Near the end the column cannot scroll it to the top: it is in view.
  await waitFor(
    () =>
      script(`
        const column = document.querySelector('.markdown-main-column').getBoundingClientRect();
        const heading = document.querySelector('[data-heading-id="${lastId}"]')?.getBoundingClientRect();
        return Boolean(heading) && heading.top >= column.top && heading.bottom <= column.bottom;`),
    { what: `${lastId} in view`, timeout: 30000 },
  );
  const farId = `section-${SECTION_COUNT - 100}`;
  await clickMapHeading(farId);
  await headingAtTop(farId);
  assert.ok((await chunksInPage()) <= CHUNKS_IN_PAGE_AT_MOST, 'the chunks in the page stay bounded');
  assert.ok(
    (await script('return document.querySelectorAll(".markdown-document-map a").length')) < 500,
    'the map draws only the rows in view',
  );

  const find = await program.driver.findElement(By.css('input[aria-label="Find in document"]'));
  await find.sendKeys('quokka');
  await waitFor(
    () =>
      script(
        'return [...document.querySelectorAll(".markdown-body mark")].map((mark) => mark.textContent).join() === "quokka"',
      ),
    {
      what: 'the mark on the closing paragraph',
      timeout: 30000,
    },
  );

  // The first match is a tenth into the document, the next one near its end: "next" goes there.
  await script('document.querySelector(".markdown-main-column").scrollTop = 0');
  // Emptied as a user does: WebDriver's clear() sets the value behind React's back, and a render
  // in between puts "quokka" back.
  await find.sendKeys(...Array.from('quokka', () => Key.BACK_SPACE));
  await waitFor(async () => (await find.getAttribute('value')) === '', { what: 'the find box emptied' });
  const near = `Section ${SECTION_COUNT / 10 - 1}`;
  await find.sendKeys(near);
  const activeUnder = () =>
    script(`
      const mark = document.querySelector('.markdown-body mark[data-doc-search-active="true"]');
      const column = document.querySelector('.markdown-main-column').getBoundingClientRect();
      if (!mark) return '';
      const box = mark.getBoundingClientRect();
      const shown = box.top >= column.top && box.bottom <= column.bottom;
      return shown ? (mark.closest('[data-heading-id]')?.dataset.headingId ?? '') : '';`);
  await waitFor(async () => (await activeUnder()) === `section-${SECTION_COUNT / 10 - 1}`, {
    what: `the first match of ${near} in view`,
    timeout: 30000,
  });
  await (await program.driver.findElement(By.css('button[aria-label="Next match"]'))).click();
  await waitFor(async () => (await activeUnder()) === `section-${SECTION_COUNT - 10}`, {
    what: 'the next match near the end in view',
    timeout: 30000,
  });
  assert.ok((await chunksInPage()) <= CHUNKS_IN_PAGE_AT_MOST, 'the chunks in the page stay bounded');
});

test('nesting beyond the limit renders as the text of the rest of the line', async () => {
  await openDocument('nested.md');
  await waitFor(async () => (await bodyText()).includes('>>>>> word'), { what: 'the nested document' });
  const shape = await script(`
    const body = document.querySelector('.markdown-body');
    let deepest = 0;
    const walk = (element, depth) => { deepest = Math.max(deepest, depth); for (const child of element.children) walk(child, depth + 1); };
    walk(body, 0);
    return { quotes: body.querySelectorAll('blockquote').length, deepest };`);
  assert.equal(shape.quotes, 100);
  assert.ok(shape.deepest < 120, `elements nest ${shape.deepest} deep`);
});

test('a meta refresh, whether in the document or put into the page, leaves the page where it is', async () => {
  for (const name of ['refresh.md', 'refresh-self.md']) {
    await openDocument(name);
    await waitFor(async () => (await bodyText()).includes('Stays here.'), { what: name });
    // A reload would lose this.
    await script('window.__stayed = true');
    assert.equal(await script('return document.querySelectorAll(".markdown-body meta").length'), 0);
    await sleep(1500);
    assert.equal(await pathname(), `/docs/${name}`);
    assert.equal(await script('return window.__stayed === true'), true);
  }
  // The window's own policy refuses what content could start even past the renderer.
  await script(`
    document.head.insertAdjacentHTML('beforeend', '<meta http-equiv="refresh" content="0;url=vorlin://localhost/graph/docs">');
    const form = document.createElement('form');
    form.action = 'vorlin://localhost/graph/docs';
    document.body.append(form);
    form.submit();
    const frame = document.createElement('iframe');
    frame.src = 'vorlin://localhost/graph/docs';
    frame.id = 'e2e-frame';
    document.body.append(frame);`);
  await sleep(1500);
  assert.equal(await pathname(), '/docs/refresh-self.md');
  assert.equal(await script('return window.__stayed === true'), true);
  assert.notEqual(
    await script(
      'return document.getElementById("e2e-frame").contentDocument?.querySelector("#root")?.childElementCount ?? 0',
    ),
    1,
  );
});

test("a document's style element does not restyle the window", async () => {
  await openDocument('style.md');
  await waitFor(async () => (await bodyText()).includes('Styled text.'), { what: 'the styled document' });
  assert.equal(await script('return document.querySelectorAll(".markdown-body style").length'), 0);
  assert.notEqual(
    await script('return getComputedStyle(document.querySelector("aside.markdown-file-sidebar")).display'),
    'none',
  );
});

test('a link to a launcher asks before the desktop runs it', async () => {
  await openDocument('README.md');
  const link = await waitFor(() => program.driver.findElement(By.linkText('build tool')), { what: 'the link' });
  await link.click();
  let question = await program.driver.wait(until.alertIsPresent(), 5000);
  assert.match(await question.getText(), /"tool\.bin" is a program or launcher/);
  await question.dismiss();
  await sleep(1000);
  assert.equal(await readFile(ranLog, 'utf8').catch(() => ''), '');
  await link.click();
  question = await program.driver.wait(until.alertIsPresent(), 5000);
  await question.accept();
  await waitFor(async () => (await readFile(ranLog, 'utf8').catch(() => '')).includes('tool.bin'), {
    what: 'the handler to get the launcher',
  });
});
