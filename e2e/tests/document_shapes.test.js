// Shapes of real documentation that the renderer has to meet: YAML front matter at the top of a
// page (site generators write it), and one very long line without a blank (an inline base64 image
// or a minified blob).
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { createProject, projectFolder } from '../support/fixtures.js';
import { Program, waitFor } from '../support/program.js';

const { By } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const FRONT_MATTER = `---
title: Install the tools
ms.date: 01/02/2024
tags:
  - setup
  - tools
---
# Install

Run the installer.

---

## Afterwards

Check the version.
`;

// Five million characters of base64, no blank anywhere, as a data URL or a minified file holds them.
const BASE64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
function blob(length) {
  let seed = 7;
  let text = '';
  for (let i = 0; i < length; i += 1) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    text += BASE64[(seed >>> 16) % 64];
  }
  return text;
}
const LONG_LINE = `Q${blob(5_000_000 - 1)}\n`;
const INLINE_IMAGE = `![inline chart](data:image/png;base64,${blob(5_000_000 - 40)})\n`;

let program;
const script = (body, ...args) => program.driver.executeScript(body, ...args);
const row = (name) =>
  waitFor(
    () => program.driver.findElement(By.xpath(`//*[contains(@class,"file-tree-row")][normalize-space()="${name}"]`)),
    {
      what: `${name} in the tree`,
    },
  );
const button = (label) => program.driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`));

before(async () => {
  program = await Program.start();
  const folder = await projectFolder({
    'README.md': '# Home\n\nShort.\n',
    'install.md': FRONT_MATTER,
    'blob.md': LONG_LINE,
    'inline.md': INLINE_IMAGE,
  });
  await createProject(program, 'Shapes', folder);
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(() => script('return document.querySelector(".markdown-body h1")?.textContent === "Home"'), {
    what: 'the README',
  });
});

after(async () => {
  await program?.stop();
});

const frontMatterView = (scope) =>
  script(
    `const body = document.querySelector(arguments[0]);
    const table = body?.querySelector('[data-front-matter] table');
    return table && {
      rows: [...table.querySelectorAll('tr')].map((row) => [...row.children].map((cell) => cell.textContent)),
      first: body.firstElementChild?.dataset.frontMatter === 'true',
      headings: [...body.querySelectorAll('h1, h2, h3, h4')].map((heading) => heading.textContent),
      rules: body.querySelectorAll('hr').length,
    };`,
    scope,
  );

test('front matter shows as a table of its keys and values above the text, not in the document map', async () => {
  await (await row('install.md')).click();
  const view = await waitFor(() => frontMatterView('.markdown-main-column .markdown-body'), {
    what: 'the front matter table',
  });
  assert.deepEqual(view, {
    rows: [
      ['title', 'Install the tools'],
      ['ms.date', '01/02/2024'],
      ['tags', 'setup\ntools'],
    ],
    first: true,
    headings: ['Install', 'Afterwards'],
    rules: 1,
  });
  // The map follows the document's first screen.
  const mapLinks = () =>
    script('return [...document.querySelectorAll(".markdown-document-map a")].map((link) => link.textContent.trim())');
  await waitFor(async () => (await mapLinks()).includes('Install'), { what: 'the document map' }).catch(
    async (error) => {
      throw new Error(`${error.message}: ${JSON.stringify(await mapLinks())}`);
    },
  );
  assert.deepEqual(await mapLinks(), ['Install', 'Afterwards']);
  // Find skips the metadata: "tools" is only in the front matter.
  const find = await program.driver.findElement(By.css('input[aria-label="Find in document"]'));
  await find.sendKeys('tools');
  await waitFor(() => script('return document.body.textContent.includes("No matches in this document.")'), {
    what: 'no match',
  });
  assert.equal(await script('return document.querySelectorAll(".markdown-body mark").length'), 0);
  await find.clear();
  await program.waitForPaint();
  await program.screenshot(path.join(artifacts, 'front-matter.png'));

  await (await button('Edit Markdown')).click();
  const preview = await waitFor(() => frontMatterView('.markdown-editor-preview .markdown-body'), {
    what: 'the preview’s table',
  });
  assert.deepEqual(preview.rows, view.rows);
  assert.deepEqual(preview.headings, view.headings);
  await (await button('Cancel')).click();
});

const LONG_LINES = [
  // Cut into pieces, each a paragraph; all of it is in the page once every piece is parsed.
  {
    name: 'blob.md',
    what: 'a base64 blob',
    done: `chunks ? chunks.dataset.allRendered === 'true' : text.length >= ${LONG_LINE.length - 1}`,
    shown: "text.startsWith('Q')",
  },
  // The payload of a data URL is never shown: the image is there with its alt text.
  {
    name: 'inline.md',
    what: 'an image inlined as a data URL',
    done: 'body?.querySelector(\'img[alt="inline chart"]\') !== null',
    shown: 'body?.querySelector(\'img[alt="inline chart"]\') !== null',
  },
];

for (const { name, what, done, shown } of LONG_LINES) {
  test(`a 5 MB line without a blank (${what}): the window answers throughout and the first screen comes soon`, async () => {
    await (await row('README.md')).click();
    await waitFor(() => script('return document.querySelector(".markdown-body h1")?.textContent === "Home"'), {
      what: 'the README',
    });
    const started = Date.now();
    await (await row(name)).click();
    let slowest = 0;
    let firstScreen = null;
    // Each check is a round trip through the page's thread.
    await waitFor(
      async () => {
        const asked = Date.now();
        const state = await script(`const body = document.querySelector('.markdown-main-column .markdown-body');
          const text = body?.textContent ?? '';
          const chunks = body?.querySelector('.markdown-chunks');
          return { shown: ${shown}, all: ${done} };`);
        const answered = Date.now();
        slowest = Math.max(slowest, answered - asked);
        if (state.shown && firstScreen === null) firstScreen = answered - started;
        return state.all;
      },
      { what: `${name} rendered`, timeout: 120000, interval: 100 },
    );
    const total = Date.now() - started;
    console.log(
      `5 MB line, ${what}: first screen after ${firstScreen} ms, all rendered after ${total} ms, slowest answer ${slowest} ms`,
    );
    // Hang guards, looser than the targets (1 s to answer, 2 s to the first screen) for a busy machine.
    assert.ok(slowest < 1500, `the page took ${slowest} ms to answer`);
    assert.ok(firstScreen !== null && firstScreen < 4000, `the first screen came after ${firstScreen} ms`);
    await program.waitForPaint();
    await program.screenshot(path.join(artifacts, `long-line-${name.replace('.md', '')}.png`));
  });
}
