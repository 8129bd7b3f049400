// The window at its smallest width: a document keeps a readable measure in every theme, in the
// normal view and while editing.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { THEMES, createProject, projectFolder } from '../support/fixtures.js';
import { Program, waitFor } from '../support/program.js';

const { By } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const PARAGRAPH = 'A paragraph long enough to wrap over several lines when the window is narrow. '.repeat(4);
const README = `# Reading at the smallest width\n\n${PARAGRAPH}\n\n## Second heading\n\n${PARAGRAPH}\n\n### Third\n\nEnd.\n`;
const MIN_MEASURE = 400;
// A map long enough to be drawn a window at a time.
const MAP_HEADINGS = 3000;
const LONG_MAP = `# Long map\n\n${Array.from({ length: MAP_HEADINGS }, (_, i) => `## Entry ${i}\n\nLine ${i}.\n`).join('\n')}`;
const MAP_ROWS_AT_MOST = 300;

let program;
const script = (body, ...args) => program.driver.executeScript(body, ...args);

// The width of the first paragraph of the rendered document in the given container.
const paragraphWidth = (within) =>
  script(
    'return document.querySelector(arguments[0] + " .markdown-body p")?.getBoundingClientRect().width ?? -1',
    within,
  );

// Scrolls the paragraph into the middle of the window, so that the picture shows the text.
async function showParagraph(within) {
  await script(
    'document.querySelector(arguments[0] + " .markdown-body p").scrollIntoView({ block: "center" })',
    within,
  );
  await program.waitForPaint();
}

before(async () => {
  program = await Program.start();
  await createProject(program, 'Narrow', await projectFolder({ 'README.md': README, 'long-map.md': LONG_MAP }));
  await program.driver.manage().window().setRect({ width: 900, height: 700 });
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(() => script('return !!document.querySelector(".markdown-body p")'), { what: 'the rendered document' });
  assert.equal(await script('return window.innerWidth'), 900);
});

after(async () => {
  await program?.stop();
});

test('at 900 px the text keeps its measure in every theme, with the map above it, reading and editing', async () => {
  const { driver } = program;
  for (const [theme, label] of THEMES) {
    await driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`)).click();
    await waitFor(async () => (await script('return document.documentElement.dataset.theme')) === theme, {
      what: `the ${theme} theme`,
    });
    await driver.sleep(400);
    const width = await paragraphWidth('.markdown-content-shell');
    assert.ok(width >= MIN_MEASURE, `${theme}: the paragraph is ${width} px wide`);
    const [mapBottom, textTop] = await script(`return [
      document.querySelector('.markdown-document-map').getBoundingClientRect().bottom,
      document.querySelector('.markdown-view-document').getBoundingClientRect().top]`);
    assert.ok(mapBottom <= textTop, `${theme}: the map (bottom ${mapBottom}) lies above the text (top ${textTop})`);
    await showParagraph('.markdown-content-shell');
    await program.screenshot(path.join(artifacts, `narrow-900-${theme}.png`));
  }

  await driver.findElement(By.xpath('//button[normalize-space()="Edit Markdown"]')).click();
  await waitFor(() => script('return !!document.querySelector(".markdown-editor-preview .markdown-body p")'), {
    what: 'the editor with its rendered pane',
  });
  for (const [theme, label] of THEMES) {
    await driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`)).click();
    await waitFor(async () => (await script('return document.documentElement.dataset.theme')) === theme, {
      what: `the ${theme} theme`,
    });
    await driver.sleep(400);
    const width = await paragraphWidth('.markdown-editor-preview');
    assert.ok(width >= MIN_MEASURE, `${theme}, editing: the paragraph is ${width} px wide`);
    await showParagraph('.markdown-editor-preview');
    await program.screenshot(path.join(artifacts, `narrow-900-editor-${theme}.png`));
  }
});

test('at 900 px a long map above the text draws only the rows the scrolled column shows', async () => {
  const { driver } = program;
  const row = await waitFor(
    () => driver.findElement(By.xpath('//*[contains(@class,"file-tree-row")][normalize-space()="long-map.md"]')),
    { what: 'long-map.md in the tree' },
  );
  await row.click();
  // At this width the map starts behind its toggle.
  await waitFor(() => script('return document.querySelector(".markdown-file-path")?.textContent === "long-map.md"'), {
    what: 'long-map.md open',
  });
  await (
    await waitFor(() => driver.findElement(By.css('button[aria-label="Expand document map"]')), {
      what: 'the map toggle',
    })
  ).click();
  await waitFor(
    () =>
      script(
        'return document.querySelector(".document-map-count")?.textContent === arguments[0]',
        `${MAP_HEADINGS + 1} headings`,
      ),
    { what: 'the long map', timeout: 30000 },
  );
  const mapRows = () => script('return document.querySelectorAll(".markdown-document-map a").length');
  // The map grows with its rows here: the column that holds it and the text scrolls.
  const [mapScrolls, mapHeight, columnHeight] = await script(`
    const map = document.querySelector('.markdown-document-map');
    const column = document.querySelector('.markdown-main-column');
    return [map.scrollHeight > map.clientHeight, map.clientHeight, column.clientHeight];`);
  assert.equal(mapScrolls, false, 'the map does not scroll on its own');
  assert.ok(mapHeight > 10 * columnHeight, `the map is ${mapHeight} px high in a column of ${columnHeight} px`);
  await driver.sleep(300);
  assert.ok((await mapRows()) <= MAP_ROWS_AT_MOST, `${await mapRows()} map rows drawn at the top`);

  // Scrolled to the map's middle, its rows there are drawn, and still only about them.
  for (const [share, entry] of [
    [0.5, MAP_HEADINGS / 2],
    [0.9, MAP_HEADINGS * 0.9],
  ]) {
    await script(
      `
      const map = document.querySelector('.markdown-document-map');
      const column = document.querySelector('.markdown-main-column');
      const top = map.getBoundingClientRect().top - column.getBoundingClientRect().top + column.scrollTop;
      column.scrollTop = top + map.clientHeight * arguments[0];`,
      share,
    );
    // The entries of the rows drawn in the column's view.
    const shownEntries = () =>
      script(`
        const column = document.querySelector('.markdown-main-column').getBoundingClientRect();
        return [...document.querySelectorAll('.markdown-document-map a')]
          .filter((link) => { const box = link.getBoundingClientRect(); return box.top < column.bottom && box.bottom > column.top; })
          .map((link) => Number(link.textContent.replace('Entry ', '')));`);
    await waitFor(async () => (await shownEntries()).length > 5, {
      what: `map rows in view at ${share} of the map`,
      timeout: 10000,
    });
    const shown = await shownEntries();
    assert.ok(
      shown.every((n) => Math.abs(n - entry) < MAP_HEADINGS / 10),
      `rows ${shown[0]}-${shown.at(-1)} in view at ${share} of the map`,
    );
    assert.ok((await mapRows()) <= MAP_ROWS_AT_MOST, `${await mapRows()} map rows drawn at ${share} of the map`);
  }
  // Past the map, in the text: still a few rows.
  await script(
    'const column = document.querySelector(".markdown-main-column"); column.scrollTop = column.scrollHeight;',
  );
  await driver.sleep(300);
  assert.ok((await mapRows()) <= MAP_ROWS_AT_MOST, `${await mapRows()} map rows drawn with the map out of view`);
});
