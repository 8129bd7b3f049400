// The top bar and the file header in the real window: a long path four folders deep never makes
// the bar's items overlap, at any width from the smallest; and every action's text stands out
// from its ground in every theme.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { THEMES, createProject, projectFolder } from '../support/fixtures.js';
import { textContrasts, topbarItems } from '../support/layout.js';
import { Program, waitFor } from '../support/program.js';

const { By } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const DEEP = 'platform/installation/advanced/production/configuring-the-widget-calibration-pipeline-for-deployments.md';
const WIDTHS = [900, 1000, 1100, 1280, 1400, 1600, 1920];
const MIN_CONTRAST = 4.5;
const ACTIONS = '.dashboard-topbar button, .dashboard-topbar select, .markdown-file-header button';

let program;
const script = (body, ...args) => program.driver.executeScript(body, ...args);

const overlap = (a, b) =>
  Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
  Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;

async function useTheme(theme, label) {
  await program.driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`)).click();
  await waitFor(async () => (await script('return document.documentElement.dataset.theme')) === theme, {
    what: `the ${theme} theme`,
  });
  // The colours change over the theme's transition.
  await program.driver.sleep(500);
}

// Opens a document inside the page, as a link does, so that the history gains an entry.
async function openInPage(docPath) {
  await script(
    `history.pushState({}, '', '/docs/' + arguments[0]); dispatchEvent(new PopStateEvent('popstate'));`,
    docPath.split('/').map(encodeURIComponent).join('/'),
  );
  await waitFor(
    async () => (await script('return document.querySelector(".markdown-file-path")?.textContent')) === docPath,
    { what: `${docPath} open` },
  );
}

before(async () => {
  program = await Program.start();
  await createProject(
    program,
    'Widget platform handbook',
    await projectFolder({
      'README.md': '# Handbook\n\nStart here.\n',
      'notes.md': '# Notes\n\nSome notes; the [script](src/check.js).\n',
      'src/check.js': 'if (a !== b && c <= d) { /* <!-- x --> */ }\n',
      [DEEP]: '# Calibration pipeline\n\nThe long way down.\n',
    }),
  );
  await program.driver.manage().window().setRect({ width: 900, height: 800 });
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(() => script('return document.querySelector(".markdown-body h1")?.textContent === "Handbook"'), {
    what: 'the README',
  });
  await openInPage('notes.md');
  await openInPage(DEEP);
});

after(async () => {
  await program?.stop();
});

test('with a long path four folders deep no two items of the top bar overlap at any width', async () => {
  const { driver } = program;
  const table = [];
  // First with the sidebar closed (the brand in the bar), then open.
  for (const sidebar of ['closed', 'open']) {
    if (sidebar === 'open') await driver.findElement(By.css('button[aria-label="Expand sidebar"]')).click();
    for (const width of WIDTHS) {
      await driver.manage().window().setRect({ width, height: 800 });
      await waitFor(async () => (await script('return window.innerWidth')) === width, {
        what: `the window at ${width} px`,
      });
      await driver.sleep(300);
      const items = await script(topbarItems);
      const clashes = [];
      for (let i = 0; i < items.length; i += 1) {
        const item = items[i];
        if (item.left < -0.5 || item.right > width + 0.5) clashes.push(`${item.name} out of the window`);
        for (const other of items.slice(i + 1))
          if (overlap(item, other)) clashes.push(`${item.name} over ${other.name}`);
      }
      const crumb = await script(`const crumb = document.querySelector('.topbar-breadcrumb');
        return { text: crumb.textContent, title: crumb.title, cut: crumb.scrollWidth > crumb.clientWidth,
          ellipsis: getComputedStyle(crumb).textOverflow };`);
      table.push({ sidebar, width, items: items.length, cut: crumb.cut, clashes: clashes.join('; ') || 'none' });
      assert.deepEqual(clashes, [], `${sidebar} sidebar, ${width} px`);
      assert.equal(crumb.title, crumb.text, 'the path has its whole text as its title');
      assert.ok(crumb.text.endsWith(DEEP));
      assert.equal(crumb.ellipsis, 'ellipsis');
      if (width === 1400) await program.screenshot(path.join(artifacts, `top-bar-long-path-${sidebar}-${width}.png`));
    }
  }
  console.table(table);
  // The path was shortened where room ran out.
  assert.ok(
    table.some((row) => row.cut),
    'the path was cut at some width',
  );
  assert.equal(await script('return document.querySelector(".markdown-file-path").title'), DEEP);
  await driver.findElement(By.css('button[aria-label="Collapse sidebar"]')).click();
  await driver.manage().window().setRect({ width: 1400, height: 900 });
});

test('every action of the file header and the top bar has text contrast of at least 4.5:1 in every theme', async () => {
  const { driver } = program;
  // Back leads somewhere on the middle document.
  await driver.findElement(By.css('[aria-label="Document history"] button')).click();
  await waitFor(
    async () => (await script('return document.querySelector(".markdown-file-path")?.textContent')) === 'notes.md',
    { what: 'notes.md' },
  );
  await waitFor(
    async () =>
      await script('return [...document.querySelectorAll(".markdown-file-header button")].every((b) => !b.disabled)'),
    { what: 'the file header ready' },
  );
  const rows = [];
  const measure = async (state) => {
    for (const [theme, label] of THEMES) {
      await useTheme(theme, label);
      // Measured once the colours hold still: they change over the theme's transitions.
      let results = await script(textContrasts, ACTIONS);
      for (;;) {
        await driver.sleep(300);
        const again = await script(textContrasts, ACTIONS);
        if (JSON.stringify(again) === JSON.stringify(results)) break;
        results = again;
      }
      for (const result of results) rows.push({ state, theme, ...result });
    }
  };
  await measure('reading');
  await driver.findElement(By.xpath('//button[normalize-space()="Edit Markdown"]')).click();
  const source = await waitFor(() => driver.findElement(By.css('textarea[aria-label="Markdown source"]')), {
    what: 'the editor',
  });
  await source.sendKeys(' edited');
  await waitFor(() => script('return !!document.querySelector(".docs-badge")'), { what: 'the unsaved edit' });
  await measure('editing');
  await driver.findElement(By.xpath('//button[normalize-space()="Cancel"]')).click();
  await program.driver
    .switchTo()
    .alert()
    .then(
      (alert) => alert.accept(),
      () => {},
    );

  console.table(rows.map((row) => ({ ...row, contrast: row.contrast.toFixed(2) })));
  const names = new Set(rows.map((row) => row.name));
  for (const expected of [
    'Night',
    'Paper',
    'Vintage',
    'Aegean',
    'Download HTML',
    'Print / Save as PDF',
    'Fullscreen',
    'Edit Markdown',
    'Open in Editor',
    'Cancel',
    'Save',
    'Back to README.md',
    'Forward',
    'Select active project',
    'Go to dashboard home',
  ]) {
    assert.ok(
      [...names].some((n) => n.startsWith(expected)),
      `${expected} measured`,
    );
  }
  // A disabled button is no action to read (Forward with nothing ahead): it may stay faint.
  const weak = rows.filter((row) => !row.disabled && row.contrast < MIN_CONTRAST);
  assert.deepEqual(
    weak.map(
      (row) => `${row.state}, ${row.theme}: "${row.name}" ${row.contrast.toFixed(2)}:1 (${row.text} on ${row.ground})`,
    ),
    [],
  );
});

test('the source editor and the code viewer draw no ligatures', async () => {
  await program.driver.findElement(By.xpath('//button[normalize-space()="Edit Markdown"]')).click();
  const style = await waitFor(
    () =>
      script(`const area = document.querySelector('textarea[aria-label="Markdown source"]');
    return area && [getComputedStyle(area).fontVariantLigatures, getComputedStyle(area).fontFeatureSettings];`),
    { what: 'the editor' },
  );
  assert.equal(style[0], 'none');
  assert.match(style[1], /"liga" 0/);
  await program.driver.findElement(By.xpath('//button[normalize-space()="Cancel"]')).click();
  await program.driver.findElement(By.linkText('script')).click();
  const viewer = await waitFor(
    () =>
      script(`const code = document.querySelector('.code-viewer-code');
    return code && code.textContent.includes('!==') && getComputedStyle(code).fontVariantLigatures;`),
    { what: 'the code viewer' },
  );
  assert.equal(viewer, 'none');
  await program.screenshot(path.join(artifacts, 'code-viewer-no-ligatures.png'));
  await program.driver.actions().sendKeys(webdriver.Key.ESCAPE).perform();
});
