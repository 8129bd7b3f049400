// Code references in a document open the code viewer; CSV files open as tables.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { createProject, projectFolder } from '../support/fixtures.js';
import { Program, waitFor } from '../support/program.js';

const { By, Key } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const README = `# Code

Run \`src/main.py#L3-L5\`, or \`src/main.py:3-5\`; the loop is at \`src/main.py:120-130\`.

Open the [data](data.csv), the [big table](big.csv), the [blob](blob.dat) and the [log](big.log).
`;

const MAIN_PY = Array.from({ length: 200 }, (_, i) => `def step_${i + 1}():\n    return ${i + 1}`)
  .join('\n')
  .split('\n')
  .slice(0, 200)
  .join('\n');

const DATA_CSV = 'fruit,price\nbanana,12\napple,3\ncherry,100\ndate,\n';

const BIG_CSV = [
  Array.from({ length: 12 }, (_, c) => `col${c + 1}`).join(','),
  // Short cells keep it below the 2 MiB the backend serves.
  ...Array.from({ length: 50000 }, (_, r) =>
    Array.from({ length: 12 }, (_, c) => (c === 0 ? r + 1 : (r * c) % 10)).join(','),
  ),
].join('\n');

let program;
const script = (body, ...args) => program.driver.executeScript(body, ...args);

before(async () => {
  const folder = await projectFolder({
    'README.md': README,
    'src/main.py': MAIN_PY,
    'data.csv': DATA_CSV,
    'big.csv': BIG_CSV,
    'blob.dat': Buffer.from([0x50, 0x4b, 0x00, 0x01, 0x02]),
    'big.log': 'x'.repeat(3 * 1024 * 1024),
  });
  program = await Program.start();
  await createProject(program, 'Code', folder);
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(() => script('return document.querySelector(".markdown-body h1")?.textContent === "Code"'), {
    what: 'the document',
  });
});

after(async () => {
  await program?.stop();
});

const dialogOpen = () => script('return !!document.querySelector("[role=dialog][aria-label^=\\"Code preview\\"]")');

async function closeWithEscape() {
  await program.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(async () => !(await dialogOpen()), { what: 'the viewer to close' });
}

// A failed test leaves no viewer over the next one's links.
afterEach(async () => {
  if (await dialogOpen()) await closeWithEscape();
});

// The lines drawn, the marked ones and the line at the top edge of the view.
const codeView = () =>
  script(`
    const area = document.querySelector('.code-viewer-scroll');
    const rows = [...area.querySelectorAll('[data-line]')];
    const top = area.getBoundingClientRect().top;
    const visible = rows.filter((row) => row.getBoundingClientRect().bottom > top + 0.5);
    return {
      scrollTop: area.scrollTop,
      drawn: rows.length,
      marked: rows.filter((row) => row.dataset.highlighted === 'true').map((row) => Number(row.dataset.line)),
      firstVisible: visible.length ? Number(visible[0].dataset.line) : null,
      chip: [...document.querySelectorAll('[role=dialog] span')].map((s) => s.textContent).find((t) => /^L\\d/.test(t)),
    };`);

async function openRef(text) {
  const ref = await waitFor(
    async () => {
      const found = await program.driver.findElements(By.xpath(`//code[@role="link" and text()="${text}"]`));
      return found[0];
    },
    { what: `the reference ${text}` },
  );
  await ref.click();
  await waitFor(dialogOpen, { what: 'the viewer' });
  return waitFor(
    async () => {
      const view = await codeView().catch(() => null);
      return view && view.drawn > 0 ? view : null;
    },
    { what: 'the code lines' },
  );
}

test('a reference with lines opens the viewer at line 3 with lines 3 to 5 marked; Escape closes it', async () => {
  for (const text of ['src/main.py#L3-L5', 'src/main.py:3-5']) {
    const view = await openRef(text);
    assert.deepEqual(view.marked, [3, 4, 5], text);
    assert.equal(view.chip, 'L3-5');
    assert.equal(view.firstVisible, 1);
    const line3 = await script(`
      const row = document.querySelector('[data-line="3"]');
      const area = document.querySelector('.code-viewer-scroll').getBoundingClientRect();
      const box = row.getBoundingClientRect();
      return { inView: box.top >= area.top && box.bottom <= area.bottom, text: row.textContent,
        background: getComputedStyle(row).backgroundColor };`);
    assert.equal(line3.inView, true);
    assert.equal(line3.text, 'def step_2():');
    assert.notEqual(line3.background, 'rgba(0, 0, 0, 0)');
    if (text.includes('#')) await program.screenshot(path.join(artifacts, 'code-viewer-lines.png'));
    await closeWithEscape();
  }
});

test('a reference far down scrolls its first line six lines below the top', async () => {
  await openRef('src/main.py:120-130');
  // The viewer scrolls once the lines are drawn.
  const view = await waitFor(
    async () => {
      const shown = await codeView();
      return shown.scrollTop > 0 && shown.marked.length > 0 ? shown : null;
    },
    { what: 'the viewer to scroll to line 120' },
  );
  assert.equal(view.scrollTop, (120 - 6) * 20);
  assert.equal(view.firstVisible, 114);
  assert.deepEqual(
    view.marked,
    Array.from({ length: 11 }, (_, i) => 120 + i),
  );
  await closeWithEscape();
});

async function openLink(text) {
  await program.driver.findElement(By.linkText(text)).click();
  await waitFor(dialogOpen, { what: 'the viewer' });
}

const columnTexts = (column) =>
  script(
    `return [...document.querySelectorAll('.csv-table [role=rowgroup] [role=row]')]
    .sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top))
    .map((row) => row.querySelectorAll('[role=cell]')[arguments[0]].textContent);`,
    column,
  );

test('a linked CSV file opens as a table that sorts by a clicked header', async () => {
  await openLink('data');
  await waitFor(async () => (await columnTexts(0)).length === 4, { what: 'the table rows' });
  assert.deepEqual(await columnTexts(0), ['banana', 'apple', 'cherry', 'date']);
  await program.driver.findElement(By.css('button[title="price — click to sort"]')).click();
  await waitFor(async () => (await columnTexts(1)).join() === '3,12,100,', { what: 'the sorted column' });
  const status = await script('return document.querySelector("[aria-live=polite]").textContent');
  assert.equal(status, '4 rows · 2 columns · comma separated');
  await program.screenshot(path.join(artifacts, 'code-viewer-table.png'));
  await closeWithEscape();
});

test('a 50,000-row CSV scrolls and keeps a small DOM', async () => {
  await openLink('big table');
  await waitFor(() => script('return document.querySelectorAll(".csv-table [role=rowgroup] [role=row]").length > 0'), {
    what: 'the big table',
    timeout: 30000,
  });
  const status = await script('return document.querySelector("[aria-live=polite]").textContent');
  assert.equal(status, '50000 rows · 12 columns · comma separated');
  await script('const table = document.querySelector(".csv-table"); table.scrollTop = table.scrollHeight / 2;');
  const shown = await waitFor(
    async () => {
      const rows = await script(`return [...document.querySelectorAll('.csv-table [role=rowgroup] [role=row]')]
      .map((row) => Number(row.querySelector('[role=rowheader]').textContent))`);
      return rows.some((n) => n > 20000) ? rows : null;
    },
    { what: 'the rows in the middle' },
  );
  assert.ok(shown.length < 150, `${shown.length} rows drawn`);
  const elements = await script('return document.querySelector(".csv-table").querySelectorAll("*").length');
  assert.ok(elements < 5000, `${elements} elements in the table`);
  await closeWithEscape();
});

test('a binary file and a 3 MiB file show their messages', async () => {
  for (const [link, name, message] of [
    ['blob', 'blob.dat', 'Binary files cannot be previewed'],
    ['log', 'big.log', 'File is too large to preview'],
  ]) {
    await openLink(link);
    const text = await waitFor(
      async () => {
        const body = await script('return document.querySelector("[role=dialog]").textContent');
        return body.includes('Cannot open') ? body : null;
      },
      { what: `the message for ${name}` },
    );
    assert.ok(text.includes(`Cannot open ${name}: ${message}`), text);
    await closeWithEscape();
  }
});
