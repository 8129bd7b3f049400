import assert from 'node:assert/strict';
import { chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { Program, freshProfile, hasGpuRenderNode, sleep, waitFor } from '../support/program.js';

const { By } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const filler = Array.from({ length: 40 }, (_, i) => `Paragraph ${i + 1} of the introduction.`).join('\n\n');

const README = `# Fixture project

| Name | Role |
|------|------|
| Ada  | lead |

- [x] write the tree
- [ ] ship it

\`\`\`js
const answer = 42;
\`\`\`

![Logo](img/logo.svg)

Read the [guide](guide/intro.md). Open the [logo file](img/logo.svg#top).
`;

const INTRO = `# Intro

${filler}

## Usage

Run it.

${filler}
`;

const LOGO = `<svg xmlns="http://www.w3.org/2000/svg" width="120" height="40" viewBox="0 0 120 40">
<rect width="120" height="40" rx="8" fill="#38bdf8"/><text x="60" y="26" font-size="16" text-anchor="middle">logo</text>
</svg>
`;

let program;
let folder;
let openedLog;

// The desktop's default application for SVG files: records what it is asked to open.
async function installSvgHandler(profile) {
  openedLog = path.join(profile.root, 'opened-files.txt');
  const handler = path.join(profile.root, 'svg-handler.sh');
  await writeFile(handler, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedLog}'\n`);
  await chmod(handler, 0o755);
  const applications = path.join(profile.env.XDG_DATA_HOME, 'applications');
  await mkdir(applications, { recursive: true });
  await writeFile(
    path.join(applications, 'e2e-svg-handler.desktop'),
    `[Desktop Entry]\nType=Application\nName=E2E SVG handler\nExec=${handler} %u\nNoDisplay=true\nMimeType=image/svg+xml;\n`,
  );
  await mkdir(profile.env.XDG_CONFIG_HOME, { recursive: true });
  await writeFile(
    path.join(profile.env.XDG_CONFIG_HOME, 'mimeapps.list'),
    '[Default Applications]\nimage/svg+xml=e2e-svg-handler.desktop\n',
  );
}

async function writeFixture(root) {
  await mkdir(path.join(root, 'guide'), { recursive: true });
  await mkdir(path.join(root, 'img'), { recursive: true });
  await writeFile(path.join(root, 'README.md'), README);
  await writeFile(path.join(root, 'guide', 'intro.md'), INTRO);
  await writeFile(path.join(root, 'img', 'logo.svg'), LOGO);
}

const script = (body, ...args) => program.driver.executeScript(body, ...args);

before(async () => {
  const profile = await freshProfile();
  folder = path.join(profile.root, 'fixture');
  await writeFixture(folder);
  await installSvgHandler(profile);
  program = await Program.start(profile);
  const created = await program.invoke('create_project', { input: { name: 'Fixture', folderPath: folder } });
  assert.equal(created.ok, true, JSON.stringify(created.error));
  await program.driver.navigate().refresh();
  await program.waitForBridge();
});

after(async () => {
  await program?.stop();
});

test('the tree lists the documents and README.md opens by default', async () => {
  const rows = await waitFor(
    async () => {
      const texts = await script(
        'return [...document.querySelectorAll(".file-tree-row")].map((row) => row.textContent)',
      );
      return texts.length === 3 ? texts : undefined;
    },
    { what: 'the document tree' },
  );
  assert.deepEqual(rows, ['guide', 'intro.md', 'README.md']);
  await waitFor(() => script('return location.pathname === "/docs/README.md"'), { what: 'the default document' });
  const title = await waitFor(() => script('return document.querySelector(".markdown-body h1")?.textContent'));
  assert.equal(title, 'Fixture project');
});

// Composited by the CPU, the rounded clip around the scrolling column made every changed frame
// several times as costly.
test('without a GPU the page around the document has square corners', async (t) => {
  if (await hasGpuRenderNode()) return t.skip('this machine has a GPU render node');
  const radius = await waitFor(() =>
    script(
      'const shell = document.querySelector(".markdown-page-shell"); return shell && getComputedStyle(shell).borderTopLeftRadius',
    ),
  );
  assert.equal(radius, '0px');
});

test('a table, a task list, highlighted code and a project image render', async () => {
  const keyword = await waitFor(
    () => script('return document.querySelector(".markdown-body code.hljs .hljs-keyword")?.textContent'),
    { what: 'highlighted code' },
  );
  assert.equal(keyword, 'const');
  const page = await script(`
    const body = document.querySelector('.markdown-body');
    return {
      cells: [...body.querySelectorAll('table td')].map((cell) => cell.textContent),
      boxes: [...body.querySelectorAll('li input[type=checkbox]')].map((box) => box.checked),
    };`);
  assert.deepEqual(page.cells, ['Ada', 'lead']);
  assert.deepEqual(page.boxes, [true, false]);

  const image = await waitFor(
    () =>
      script(`
        const img = document.querySelector('.markdown-body img');
        return img && img.complete && img.naturalWidth > 0
          ? { src: img.getAttribute('src'), width: img.naturalWidth, zoomable: img.parentElement.classList.contains('md-zoomable') }
          : null;`),
    { what: 'the project image to load' },
  );
  assert.match(image.src, /^project-asset:\/\/localhost\//);
  assert.equal(image.width, 120);
  assert.equal(image.zoomable, true);

  await program.waitForPaint();
  await program.screenshot(path.join(artifacts, 'docs-readme.png'));
});

// The live page's default document (not the kept screen's), once its code is highlighted.
const highlightedBody = () =>
  waitFor(
    () =>
      script(
        'const body = document.querySelector("#root > :not(.start-screen) .markdown-body"); return body?.querySelector("code.hljs") ? body.innerHTML : undefined',
      ),
    { what: 'the highlighted default document' },
  );

test('after a restart the default document renders as it did', async () => {
  const before = await highlightedBody();
  // The start's document tree is kept a moment after it is drawn, for the next start.
  await waitFor(() => script('return localStorage.getItem("vorlin:start-tree") !== null'), { what: 'the kept tree' });
  await program.restart();
  assert.equal(await highlightedBody(), before);
});

test('a later start draws the screen the last one kept, then the live page over it; not once the document changed', async () => {
  const before = await highlightedBody();
  const keptScreen = () => script('return performance.getEntriesByName("vorlin:start-screen").length > 0');
  // The screen is kept a second after the start's frames, under the state the start began with:
  // the first starts of a profile still change what is stored.
  let drawn = false;
  for (let start = 0; start < 3 && !drawn; start += 1) {
    await sleep(1500);
    await program.restart();
    drawn = await keptScreen();
  }
  assert.ok(drawn, 'a start drew the kept screen');
  assert.equal(await highlightedBody(), before);
  assert.equal(await script('return document.querySelector(".start-screen")'), null);

  const readme = path.join(folder, 'README.md');
  const text = await readFile(readme, 'utf8');
  await writeFile(readme, `${text}\nA line added meanwhile.\n`);
  try {
    await program.restart();
    await waitFor(
      () => script('return document.querySelector(".markdown-body")?.textContent.includes("A line added meanwhile.")'),
      { what: 'the changed document' },
    );
    assert.equal(await keptScreen(), false);
  } finally {
    await writeFile(readme, text);
  }
  await program.restart();
  assert.equal(await highlightedBody(), before);
});

test('a link to a project file goes to the desktop, the window stays on the document', async () => {
  await program.driver.findElement(By.linkText('logo file')).click();
  const opened = await waitFor(
    async () => {
      const lines = (await readFile(openedLog, 'utf8').catch(() => '')).split('\n').filter(Boolean);
      return lines.length > 0 ? lines : undefined;
    },
    { what: 'the default application', timeout: 10000 },
  );
  // The file itself, without the link's fragment (GIO hands a local path to %u).
  assert.deepEqual(opened, [path.join(folder, 'img', 'logo.svg')]);
  assert.equal(await program.driver.getCurrentUrl(), 'vorlin://localhost/docs/README.md');
});

test('a link opens the other document and the map jumps to a heading', async () => {
  await program.driver.findElement(By.linkText('guide')).click();
  await waitFor(() => script('return location.pathname === "/docs/guide/intro.md"'), { what: 'the linked document' });
  await waitFor(() => script('return document.querySelector(".markdown-body h1")?.textContent === "Intro"'));

  // The map follows the document's first screen.
  const mapLink = await waitFor(() => program.driver.findElement(By.css('.markdown-document-map a[href="#usage"]')), {
    what: 'the map link',
  });
  await mapLink.click();
  const landed = await waitFor(
    () =>
      script(`
        const column = document.querySelector('.markdown-main-column');
        const heading = document.querySelector('[data-heading-id="usage"]');
        const offset = heading.getBoundingClientRect().top - column.getBoundingClientRect().top;
        return column.scrollTop > 0 && Math.abs(offset - 24) < 2 ? { hash: location.hash } : null;`),
    { what: 'the heading 24 px below the column top' },
  );
  assert.equal(landed.hash, '#usage');
  const active = await script('return document.querySelector(".document-map-link--active")?.textContent');
  assert.equal(active, 'Usage');
  await program.screenshot(path.join(artifacts, 'docs-heading-jump.png'));
});

test('a document changed on disk renders again', async () => {
  await writeFile(path.join(folder, 'guide', 'intro.md'), INTRO.replace('# Intro', '# Intro, revised'));
  const title = await waitFor(
    async () => {
      const text = await script('return document.querySelector(".markdown-body h1")?.textContent');
      return text === 'Intro, revised' ? text : undefined;
    },
    { what: 'the re-rendered document', timeout: 10000 },
  );
  assert.equal(title, 'Intro, revised');
});
