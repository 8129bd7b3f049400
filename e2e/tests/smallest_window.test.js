// The window at its smallest size, 900 × 600: the document's text is on the first screen in every
// theme, the top bar takes two rows at most, the drawer is opaque and no label is covered.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { THEMES, createProject, projectFolder } from '../support/fixtures.js';
import { coveredLabels, opacityAt, topbarItems, visibleHeight } from '../support/layout.js';
import { Program, waitFor } from '../support/program.js';

const { By } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const MIN_TEXT_PX = 240;
const PARAGRAPH = 'A paragraph of the guide that wraps over a few lines in the smallest window. '.repeat(5);
const GUIDE = [
  '# Installing the widget',
  ...Array.from({ length: 8 }, (_, i) => `## Step ${i + 1}\n\n${PARAGRAPH}`),
].join('\n\n');
const LABELS =
  '.docs-caption, .docs-search-button span, .markdown-file-path, .markdown-file-header button, ' +
  '.dashboard-topbar button, .topbar-breadcrumb, .theme-picker-label, .markdown-body h1';

let program;
const script = (body, ...args) => program.driver.executeScript(body, ...args);

// The top bar's rows: its items grouped by the vertical band they stand in.
async function topbarRows() {
  const items = await script(topbarItems);
  const rows = [];
  for (const item of items.sort((a, b) => a.top - b.top)) {
    const row = rows.find((r) => item.top < r.bottom && item.bottom > r.top);
    if (row) row.bottom = Math.max(row.bottom, item.bottom);
    else rows.push({ top: item.top, bottom: item.bottom });
  }
  return rows.length;
}

before(async () => {
  program = await Program.start();
  await createProject(
    program,
    'Widget',
    await projectFolder({
      'README.md': GUIDE,
      'guide/setup.md': '# Setup\n\nText.\n',
      'guide/usage.md': '# Usage\n\nText.\n',
    }),
  );
  await program.driver.manage().window().setRect({ width: 900, height: 600 });
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(() => script('return !!document.querySelector(".markdown-body p")'), { what: 'the rendered document' });
  // The menu bar takes its share of the 600 px: the page has what is left.
  const [width, height] = await script('return [window.innerWidth, window.innerHeight]');
  assert.equal(width, 900);
  assert.ok(height <= 600, `the page is ${height} px high`);
});

after(async () => {
  await program?.stop();
});

test('at 900 × 600 each theme shows 240 px of text at once, the top bar in two rows, no label covered', async () => {
  const { driver } = program;
  const table = [];
  for (const [theme, label] of THEMES) {
    await driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`)).click();
    await waitFor(async () => (await script('return document.documentElement.dataset.theme')) === theme, {
      what: `the ${theme} theme`,
    });
    await driver.sleep(400);
    const text = await script(visibleHeight, '.markdown-view-document .markdown-body');
    const rows = await topbarRows();
    const covered = await script(coveredLabels, LABELS);
    table.push({
      theme,
      'visible text (px)': Math.round(text),
      'top bar rows': rows,
      covered: covered.join('; ') || 'none',
    });
    await program.screenshot(path.join(artifacts, `smallest-900x600-${theme}.png`));
  }
  console.table(table);
  for (const row of table) {
    assert.ok(row['visible text (px)'] >= MIN_TEXT_PX, `${row.theme}: ${row['visible text (px)']} px of text visible`);
    assert.ok(row['top bar rows'] <= 2, `${row.theme}: the top bar has ${row['top bar rows']} rows`);
    assert.equal(row.covered, 'none', `${row.theme}: labels covered`);
  }
  // The map waits behind its toggle, above the text; opened, it shows its rows.
  const [mapBottom, textTop] = await script(`return [
    document.querySelector('.markdown-document-map').getBoundingClientRect().bottom,
    document.querySelector('.markdown-view-document').getBoundingClientRect().top]`);
  assert.ok(mapBottom <= textTop, `the map (bottom ${mapBottom}) lies above the text (top ${textTop})`);
  await driver.findElement(By.css('button[aria-label="Expand document map"]')).click();
  await waitFor(() => script('return document.querySelectorAll(".markdown-document-map a").length >= 9'), {
    what: 'the map rows',
  });
  await driver.findElement(By.css('button[aria-label="Collapse document map"]')).click();
});

test('at 900 × 600 the sidebar drawer is opaque and its toggle covers no label', async () => {
  const { driver } = program;
  for (const [theme, label] of THEMES) {
    await driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`)).click();
    await waitFor(async () => (await script('return document.documentElement.dataset.theme')) === theme, {
      what: `the ${theme} theme`,
    });
    await driver.findElement(By.css('button[aria-label="Expand sidebar"]')).click();
    const drawer = await waitFor(
      () =>
        script(`
      const box = document.querySelector('.dashboard-layout-sidebar-panel')?.getBoundingClientRect();
      return box && { left: box.left, top: box.top, right: box.right, bottom: box.bottom };`),
      { what: 'the drawer' },
    );
    await driver.sleep(400);
    // Over the page's tree, which the drawer hides.
    const opacity = await script(opacityAt, '.dashboard-layout-sidebar-panel', drawer.right - 30, drawer.top + 200);
    assert.ok(opacity > 0.995, `${theme}: the drawer's ground lets ${(1 - opacity).toFixed(3)} through`);
    assert.deepEqual(
      await script(coveredLabels, '.sidebar-brand-title, .sidebar-brand-subtitle, .nav-item-label, .nav-item'),
      [],
      `${theme}: labels of the drawer covered`,
    );
    await program.screenshot(path.join(artifacts, `smallest-900x600-drawer-${theme}.png`));
    await driver.findElement(By.css('button[aria-label="Collapse sidebar"]')).click();
    await waitFor(() => script('return !document.querySelector(".dashboard-layout-sidebar-panel")'), {
      what: 'the drawer to close',
    });
    // The toggle glides back to its place.
    await driver.sleep(400);
  }
});
