// Opening a 2 MiB source file in the code viewer (first screen after read_code_file answered,
// frames per second while scrolling) and a 50,000-row, 12-column CSV in the table viewer (table
// after the answer, a sort, filtering per keystroke, rows in the DOM). Software rendering under
// Xvfb; report only.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { Program, waitFor } from '../e2e/support/program.js';

const RUNS = 3;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function sourceFile(bytes) {
  const lines = [];
  let size = 0;
  for (let i = 0; size < bytes - 200; i += 1) {
    const line = i % 3 === 0 ? `def handler_${i}(request, limit=${i}):` : `    total = compute(request.items[${i}], "label ${i}") + ${i}  # note ${i}`;
    lines.push(line);
    size += line.length + 1;
  }
  return lines.join('\n');
}

function csvFile(rows, columns) {
  const out = [Array.from({ length: columns }, (_, c) => `column ${c + 1}`).join(',')];
  for (let r = 0; r < rows; r += 1) {
    // Short cells keep the file below the 2 MiB that read_code_file serves.
    out.push(Array.from({ length: columns }, (_, c) => (c % 3 === 0 ? String((r * 7919 + c) % 1000) : `${String.fromCharCode(97 + ((r + c) % 26))}${c}`)).join(','));
  }
  return out.join('\n');
}

const folder = path.join(process.env.VORLIN_E2E_TMP, 'code-viewer-project');
await mkdir(folder, { recursive: true });
await writeFile(path.join(folder, 'README.md'), '# Bench\n\n[source](big.py) [table](table.csv)\n');
await writeFile(path.join(folder, 'big.py'), sourceFile(2 * 1024 * 1024));
await writeFile(path.join(folder, 'table.csv'), csvFile(50000, 12));

const program = await Program.start();
const script = (body, ...args) => program.driver.executeScript(body, ...args);
const asyncScript = (body, ...args) => program.driver.executeAsyncScript(body, ...args);

// How long after read_code_file's answer arrived (its resource timing entry; the click when the
// web view records none) the element shows on a drawn frame.
const timeAfterAnswer = (linkText, selector) =>
  asyncScript(`
    const [linkText, selector, done] = arguments;
    performance.clearResourceTimings();
    const clicked = performance.now();
    [...document.querySelectorAll('.markdown-body a')].find((a) => a.textContent === linkText).click();
    const poll = () => {
      if (document.querySelector(selector) === null) return requestAnimationFrame(poll);
      const shown = performance.now();
      const answer = performance.getEntriesByType('resource').filter((e) => e.name.includes('read_code_file')).pop();
      requestAnimationFrame(() => done({ afterAnswer: answer ? shown - answer.responseEnd : null, afterClick: shown - clicked }));
    };
    requestAnimationFrame(poll);`, linkText, selector);

const closeViewer = async () => {
  await script('document.querySelector("[aria-label=\\"Close code preview\\"]").click()');
  await waitFor(async () => !(await script('return !!document.querySelector(".code-viewer-overlay")')));
};

try {
  await createProjectAndOpen();
  const pageIdle = await asyncScript(`
    const done = arguments[0];
    let frames = 0;
    const start = performance.now();
    const tick = () => {
      frames += 1;
      if (performance.now() - start < 1500) requestAnimationFrame(tick);
      else done((frames * 1000) / (performance.now() - start));
    };
    requestAnimationFrame(tick);`);
  const code = { first: [], click: [], fps: [], idle: [], lines: 0 };
  for (let run = 0; run < RUNS; run += 1) {
    const opened = await timeAfterAnswer('source', '.code-viewer-scroll [data-line]');
    code.first.push(opened.afterAnswer ?? NaN);
    code.click.push(opened.afterClick);
    const frames = await asyncScript(`
      const done = arguments[0];
      const area = document.querySelector('.code-viewer-scroll');
      const count = (ms, step) => new Promise((resolve) => {
        let frames = 0;
        const start = performance.now();
        const tick = () => {
          frames += 1;
          if (step) area.scrollTop += step;
          if (performance.now() - start < ms) requestAnimationFrame(tick);
          else resolve((frames * 1000) / (performance.now() - start));
        };
        requestAnimationFrame(tick);
      });
      count(1500, 0).then((idle) => count(3000, 240).then((scrolling) =>
        done({ idle, scrolling, drawn: area.querySelectorAll('[data-line]').length })));`);
    code.fps.push(frames.scrolling);
    code.idle.push(frames.idle);
    code.lines = frames.drawn;
    await closeViewer();
  }
  console.log(
    `code viewer, 2 MiB source: first screen ${median(code.first).toFixed(0)} ms after the answer (target ≤ 300), ` +
      `${median(code.click).toFixed(0)} ms after the click; ` +
      `scrolling ${median(code.fps).toFixed(1)} frames/s (viewer idle ${median(code.idle).toFixed(1)}, document page alone ` +
      `${pageIdle.toFixed(1)}; target ≥ 50), ` +
      `${code.lines} lines in the DOM (${RUNS} runs; report only)`,
  );

  const table = { first: [], click: [], sort: [], filter: [], rows: 0 };
  for (let run = 0; run < RUNS; run += 1) {
    const opened = await timeAfterAnswer('table', '.csv-table [role=rowgroup] [role=row]');
    table.first.push(opened.afterAnswer ?? NaN);
    table.click.push(opened.afterClick);
    table.sort.push(await asyncScript(`
      const done = arguments[0];
      const firstCell = () => document.querySelector('.csv-table [role=rowgroup] [role=row] [role=cell]')?.textContent;
      const before = firstCell();
      const start = performance.now();
      document.querySelector('button[title="column 2 — click to sort"]').click();
      const poll = () => (firstCell() !== before ? done(performance.now() - start) : requestAnimationFrame(poll));
      requestAnimationFrame(poll);`));
    table.filter.push(await asyncScript(`
      const done = arguments[0];
      const input = document.querySelector('input[aria-label="Filter rows"]');
      const status = () => document.querySelector('.csv-table').parentElement.querySelector('[aria-live=polite]').textContent;
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
      const typed = ['1', '12', '123', '12', '1', '', 'q', 'q1'];
      const times = [];
      const next = (index) => {
        if (index === typed.length) return done(times.reduce((a, b) => a + b, 0) / times.length);
        const before = status();
        const start = performance.now();
        setter.call(input, typed[index]);
        input.dispatchEvent(new Event('input', { bubbles: true }));
        const poll = () => {
          if (status() !== before || performance.now() - start > 2000) {
            times.push(performance.now() - start);
            requestAnimationFrame(() => next(index + 1));
          } else requestAnimationFrame(poll);
        };
        poll();
      };
      next(0);`));
    table.rows = await script('return document.querySelectorAll(".csv-table [role=row]").length');
    await closeViewer();
  }
  console.log(
    `table viewer, 50,000 × 12 CSV: table ${median(table.first).toFixed(0)} ms after the answer (target ≤ 500), ` +
      `${median(table.click).toFixed(0)} ms after the click, ` +
      `sort ${median(table.sort).toFixed(0)} ms (≤ 200), filter ${median(table.filter).toFixed(0)} ms per keystroke (≤ 50), ` +
      `${table.rows} row elements in the DOM (${RUNS} runs; report only)`,
  );
} finally {
  await program.stop();
}

async function createProjectAndOpen() {
  const created = await program.invoke('create_project', { input: { name: 'Code viewer bench', folderPath: folder } });
  if (!created.ok) throw new Error(JSON.stringify(created.error));
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(() => script('return [...document.querySelectorAll(".markdown-body a")].some((a) => a.textContent === "source")'),
    { what: 'the document', timeout: 60000 });
}
