// A long document keeps only the chunks near the view in the page: when the text's column changes
// width (the window, the map or the sidebar folded away), the text read stays where it is, and
// jumps and the end of the document still land right.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import webdriver from 'selenium-webdriver';
import { createProject, projectFolder } from '../support/fixtures.js';
import { Program, waitFor } from '../support/program.js';

const { By } = webdriver;

const SECTION_COUNT = 2000;
const PARAGRAPH = 'Words that wrap over a different number of lines at each width of the column they are in. '.repeat(
  4,
);
const CLOSING = 'The closing paragraph of the long document.';
const LONG = `# Long\n\n${Array.from({ length: SECTION_COUNT }, (_, i) => `## Section ${i}\n\n${i} ${PARAGRAPH}\n`).join('\n')}\n${CLOSING}\n`;
// How far the heading read may move across a change of width.
const STAYS_WITHIN = 4;

let program;
const script = (body, ...args) => program.driver.executeScript(body, ...args);

// The first heading at or below the column's top, and how far below it it is.
const headingAtTop = () =>
  script(`
    const column = document.querySelector('.markdown-main-column').getBoundingClientRect();
    const heading = [...document.querySelectorAll('.markdown-body [data-heading-id]')]
      .find((element) => element.getBoundingClientRect().top >= column.top);
    return heading ? { id: heading.id, offset: heading.getBoundingClientRect().top - column.top } : null;`);

const offsetOf = (id) =>
  script(
    `
    const column = document.querySelector('.markdown-main-column').getBoundingClientRect();
    const heading = document.getElementById(arguments[0]);
    return heading ? heading.getBoundingClientRect().top - column.top : null;`,
    id,
  );

const toggleSidebar = () =>
  program.driver
    .findElement(By.css('button[aria-label="Collapse sidebar"], button[aria-label="Expand sidebar"]'))
    .then((b) => b.click());

const textWidth = () => script('return document.querySelector(".markdown-body .markdown-chunks").clientWidth');

// Waits until the heading has stayed put for a few checks in a row, and answers where it is.
async function settledOffset(id) {
  let last = null;
  let same = 0;
  const seen = [];
  await waitFor(
    async () => {
      const now = await offsetOf(id);
      seen.push(now === null ? 'gone' : Math.round(now));
      same = now !== null && last !== null && Math.abs(now - last) < 0.5 ? same + 1 : 0;
      last = now;
      return same >= 3;
    },
    { what: `${id} to settle`, timeout: 15000, interval: 150 },
  ).catch((error) => {
    throw new Error(`${error.message} (${id} was at ${seen.slice(-8).join(', ')} px below the column's top)`);
  });
  return last;
}

before(async () => {
  program = await Program.start();
  await createProject(program, 'Long', await projectFolder({ 'README.md': '# Home\n\nShort.\n', 'long.md': LONG }));
  await program.driver.manage().window().setRect({ width: 1600, height: 900 });
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  const row = await waitFor(
    () => program.driver.findElement(By.xpath('//*[contains(@class,"file-tree-row")][normalize-space()="long.md"]')),
    { what: 'long.md in the tree' },
  );
  await row.click();
  await waitFor(
    () => script('return document.querySelector(".markdown-body .markdown-chunks")?.dataset.allRendered === "true"'),
    { what: 'every chunk parsed', timeout: 60000 },
  );
});

after(async () => {
  await program?.stop();
});

test('scrolled to the middle, the heading read stays at the top while the column narrows and widens', async () => {
  await script(
    'const column = document.querySelector(".markdown-main-column"); column.scrollTop = column.scrollHeight / 2;',
  );
  // The chunks there are measured as they come in: the heading read is the one once they settled.
  let read = null;
  let same = 0;
  await waitFor(
    async () => {
      const now = await headingAtTop();
      same = now && read && now.id === read.id && Math.abs(now.offset - read.offset) < 0.5 ? same + 1 : 0;
      read = now;
      return same >= 3;
    },
    { what: 'the middle of the document to settle', timeout: 15000, interval: 150 },
  );
  const middle = Number(read.id.replace('section-', ''));
  assert.ok(middle > SECTION_COUNT / 4 && middle < (SECTION_COUNT * 3) / 4, `${read.id} is in the middle`);
  // The heading at the very top, as a jump to it puts it.
  await script('document.querySelector(".markdown-main-column").scrollTop += arguments[0]', Math.round(read.offset));
  const start = await settledOffset(read.id);
  assert.ok(Math.abs(start) <= STAYS_WITHIN, `${read.id} is at the top (${start} px below it)`);

  const changes = [
    ['the window narrower', () => program.driver.manage().window().setRect({ width: 1250, height: 900 })],
    [
      'the map folded away',
      () => program.driver.findElement(By.css('button[aria-label="Collapse document map"]')).then((b) => b.click()),
    ],
    [
      'the map back',
      () => program.driver.findElement(By.css('button[aria-label="Expand document map"]')).then((b) => b.click()),
    ],
    ['the sidebar toggled', toggleSidebar],
    ['the sidebar toggled back', toggleSidebar],
    ['the window wider again', () => program.driver.manage().window().setRect({ width: 1600, height: 900 })],
  ];
  for (const [what, change] of changes) {
    const width = await textWidth();
    await change();
    await waitFor(async () => Math.abs((await textWidth()) - width) >= 1, {
      what: `the text's width to change with ${what}`,
    });
    const now = await settledOffset(read.id);
    assert.ok(
      Math.abs(now - start) <= STAYS_WITHIN,
      `with ${what}, ${read.id} moved from ${start} to ${now} px below the column's top`,
    );
  }
});

test("after a change of width, the end of the document and the map's last heading are where the column goes", async () => {
  await program.driver.manage().window().setRect({ width: 1300, height: 900 });
  const lastId = `section-${SECTION_COUNT - 1}`;
  // Scrolled to the end: the closing paragraph shows at the column's bottom.
  await script(
    'const column = document.querySelector(".markdown-main-column"); column.scrollTop = column.scrollHeight;',
  );
  await waitFor(
    () =>
      script(
        `
        const column = document.querySelector('.markdown-main-column');
        column.scrollTop = column.scrollHeight;
        const last = [...document.querySelectorAll('.markdown-body p')].find((p) => p.textContent === arguments[0]);
        if (!last) return false;
        const box = last.getBoundingClientRect();
        const view = column.getBoundingClientRect();
        return box.top >= view.top && box.bottom <= view.bottom;`,
        CLOSING,
      ),
    { what: 'the closing paragraph in view at the end', timeout: 30000 },
  );
  assert.ok((await offsetOf(lastId)) !== null, `${lastId} is in the page at the end`);

  // From the top, the map's last row brings its heading into view.
  await script('document.querySelector(".markdown-main-column").scrollTop = 0');
  await waitFor(() => script('return document.getElementById("long") !== null'), { what: 'the first screen again' });
  await waitFor(
    () =>
      script(
        `
        const map = document.querySelector('.markdown-document-map');
        map.scrollTop = map.scrollHeight;
        const link = map.querySelector('a[href="#' + arguments[0] + '"]');
        if (link) link.click();
        return Boolean(link);`,
        lastId,
      ),
    { what: `the map row of ${lastId}`, timeout: 15000 },
  );
  await waitFor(
    () =>
      script(
        `
        const view = document.querySelector('.markdown-main-column').getBoundingClientRect();
        const box = document.getElementById(arguments[0])?.getBoundingClientRect();
        return Boolean(box) && box.top >= view.top && box.bottom <= view.bottom;`,
        lastId,
      ),
    { what: `${lastId} in view`, timeout: 30000 },
  );
});
