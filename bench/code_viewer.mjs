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
    const line =
      i % 3 === 0
        ? `def handler_${i}(request, limit=${i}):`
        : `    total = compute(request.items[${i}], "label ${i}") + ${i}  # note ${i}`;
    lines.push(line);
    size += line.length + 1;
  }
  return lines.join('\n');
}

function csvFile(rows, columns) {
  const out = [Array.from({ length: columns }, (_, c) => `column ${c + 1}`).join(',')];
  for (let r = 0; r < rows; r += 1) {
    // Short cells keep the file below the 2 MiB that read_code_file serves.
    out.push(
      Array.from({ length: columns }, (_, c) =>
        c % 3 === 0 ? String((r * 7919 + c) % 1000) : `${String.fromCharCode(97 + ((r + c) % 26))}${c}`,
      ).join(','),
    );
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

// Times are taken when the DOM changes (a mutation observer), not on animation frames, which a
// loaded machine hands out slowly. The bridge object is frozen, so the answer's arrival is seen
// where the page first touches it: the shim serialises the record into its response.
const timeToElement = (linkText, selector) =>
  asyncScript(
    `
    const [linkText, selector, done] = arguments;
    const stringify = JSON.stringify;
    let answered = null;
    JSON.stringify = function (value, ...rest) {
      if (answered === null && value && typeof value.content === 'string' && value.content.length > 100000) {
        answered = performance.now();
      }
      return stringify.call(this, value, ...rest);
    };
    const start = performance.now();
    const observer = new MutationObserver(() => {
      if (document.querySelector(selector) === null) return;
      const shown = performance.now();
      observer.disconnect();
      JSON.stringify = stringify;
      done({ afterClick: shown - start, afterAnswer: answered === null ? NaN : shown - answered });
    });
    observer.observe(document.body, { childList: true, subtree: true });
    [...document.querySelectorAll('.markdown-body a')].find((a) => a.textContent === linkText).click();`,
    linkText,
    selector,
  );

// Runs an action in the page and answers the milliseconds until the text of an element changes.
const timeToChange = (selector, action, ...args) =>
  asyncScript(
    `
    const [selector, action, ...rest] = arguments;
    const done = rest.pop();
    const target = () => document.querySelector(selector)?.textContent;
    const before = target();
    const start = performance.now();
    const observer = new MutationObserver(() => {
      if (target() === before) return;
      observer.disconnect();
      done(performance.now() - start);
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
    setTimeout(() => { observer.disconnect(); done(NaN); }, 10000);
    const actions = {
      click: (title) => document.querySelector('button[title="' + title + '"]').click(),
      type: (text) => {
        const input = document.querySelector('input[aria-label="Filter rows"]');
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, text);
        input.dispatchEvent(new Event('input', { bubbles: true }));
      },
    };
    actions[action](...rest);`,
    selector,
    action,
    ...args,
  );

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
  const code = { click: [], first: [], step: [], fps: [], idle: [], lines: 0 };
  for (let run = 0; run < RUNS; run += 1) {
    const opened = await timeToElement('source', '.code-viewer-scroll [data-line]');
    code.click.push(opened.afterClick);
    code.first.push(opened.afterAnswer);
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
    // One scroll step of 20 lines: the redraw and the layout it forces, without waiting for frames.
    code.step.push(
      await asyncScript(`
      const done = arguments[0];
      const area = document.querySelector('.code-viewer-scroll');
      area.scrollTop = 0;
      const times = [];
      const step = (n) => {
        if (n === 60) return done(times.sort((a, b) => a - b)[times.length >> 1]);
        const start = performance.now();
        const observer = new MutationObserver(() => {
          observer.disconnect();
          void area.querySelector('[data-line]:last-child').getBoundingClientRect().top;
          times.push(performance.now() - start);
          setTimeout(() => step(n + 1), 0);
        });
        observer.observe(area, { childList: true, subtree: true });
        area.scrollTop += 400;
        area.dispatchEvent(new Event('scroll'));
      };
      step(0);`),
    );
    code.fps.push(frames.scrolling);
    code.idle.push(frames.idle);
    code.lines = frames.drawn;
    await closeViewer();
  }
  console.log(
    `code viewer, 2 MiB source: first screen ${median(code.first).toFixed(0)} ms after the answer ` +
      `(target ≤ 300; ${median(code.click).toFixed(0)} ms after the click); ` +
      `a 20-line scroll step ${median(code.step).toFixed(1)} ms of script and layout (a frame at 50 fps is 20 ms); ` +
      `scrolling ${median(code.fps).toFixed(1)} frames/s (viewer idle ${median(code.idle).toFixed(1)}, document page alone ` +
      `${pageIdle.toFixed(1)}; target ≥ 50), ` +
      `${code.lines} lines in the DOM (${RUNS} runs; report only)`,
  );

  const table = { click: [], first: [], sort: [], filter: [], rows: 0 };
  const firstCell = '.csv-table [role=rowgroup] [role=row] [role=cell]';
  const status = '.code-viewer-overlay [aria-live=polite]';
  for (let run = 0; run < RUNS; run += 1) {
    const opened = await timeToElement('table', '.csv-table [role=rowgroup] [role=row]');
    table.click.push(opened.afterClick);
    table.first.push(opened.afterAnswer);
    table.sort.push(await timeToChange(firstCell, 'click', 'column 2 — click to sort'));
    const typed = ['1', '12', '123', '12', '1', 'q', 'q1'];
    const times = [];
    for (const text of typed) times.push(await timeToChange(status, 'type', text));
    table.filter.push(times.reduce((sum, time) => sum + time, 0) / times.length);
    table.rows = await script('return document.querySelectorAll(".csv-table [role=row]").length');
    await closeViewer();
  }
  console.log(
    `table viewer, 50,000 × 12 CSV: table ${median(table.first).toFixed(0)} ms after the answer (target ≤ 500; ` +
      `${median(table.click).toFixed(0)} ms after the click), ` +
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
  await waitFor(
    () => script('return [...document.querySelectorAll(".markdown-body a")].some((a) => a.textContent === "source")'),
    { what: 'the document', timeout: 60000 },
  );
}
