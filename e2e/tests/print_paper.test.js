// Printing a document from the Night theme in the real program: the print window prints to a PDF
// file (--automation only), which is read back as text with its word boxes and as pictures.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, readFile, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import webdriver from 'selenium-webdriver';
import { createProject } from '../support/fixtures.js';
import { exportProfile } from '../support/export_profile.js';
import { decodePng } from '../support/png.js';
import { Program, waitFor } from '../support/program.js';
import { visibleWindowTitled, visibleWindows } from '../support/x11.js';
import { requestWindowClose } from '../support/x11_close.js';

const { By } = webdriver;
const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');
const DPI = 100;
const MIN_BRIGHTNESS = 170;
const CODE_AND_DIAGRAMS = 6;

const filler = (n) => `Filler paragraph ${n} about calibrating the widget before it ships. `.repeat(1 + (n % 4));
const codeBlock = (n) =>
  ['```js', ...Array.from({ length: 24 }, (_, i) => `const listing${n}line${i} = ${i};`), '```'].join('\n');
const mermaid = (n) =>
  [
    '```mermaid',
    'flowchart TD',
    ...Array.from({ length: 6 }, (_, i) => `  D${n}N${i}[Diag${n}node${i}] --> D${n}N${i + 1}[Diag${n}node${i + 1}]`),
    '```',
  ].join('\n');
const table = [
  '| Headerword | Detail |',
  '|---|---|',
  ...Array.from({ length: 40 }, (_, i) => `| Row${i}first | Row${i}second<br>Row${i}third |`),
].join('\n');

// A book-like document: a table, inline code, both task states, and tall blocks among headings,
// so that some of them meet the foot of a page.
const BOOK = [
  '# Printing on paper',
  'An opening paragraph with the inline `Inlinecodeword` in it.',
  '- [ ] Openmarker task',
  '- [x] Donemarker task',
  table,
  ...Array.from({ length: CODE_AND_DIAGRAMS }, (_, n) =>
    [`## Section${n} heading`, `Section${n}start ${filler(n)}`, n % 2 ? mermaid(n) : codeBlock(n), filler(n + 1)].join(
      '\n\n',
    ),
  ),
  'Closing words of the book.',
].join('\n\n');

let program;
let pdf;

// {page, xMin, yMin, xMax, yMax} in points for every word of the PDF, pages from 1.
async function pdfWords(file) {
  const { stdout } = await run('pdftotext', ['-bbox', file, '-'], { maxBuffer: 64 * 1024 * 1024 });
  const words = [];
  let page = 0;
  for (const line of stdout.split('\n')) {
    if (line.includes('<page ')) page += 1;
    const match = line.match(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/);
    if (match) {
      const [, xMin, yMin, xMax, yMax, text] = match;
      words.push({ page, xMin: +xMin, yMin: +yMin, xMax: +xMax, yMax: +yMax, text });
    }
  }
  return words;
}

const pages = new Map();
async function pagePicture(page) {
  if (!pages.has(page)) {
    const prefix = path.join(artifacts, `print-night-page-${page}`);
    await run('pdftoppm', [
      '-png',
      '-r',
      String(DPI),
      '-f',
      String(page),
      '-l',
      String(page),
      '-singlefile',
      pdf,
      prefix,
    ]);
    pages.set(page, decodePng(await readFile(`${prefix}.png`)));
  }
  return pages.get(page);
}

// The pixels of a box given in points, as brightness values 0 to 255.
async function brightnessIn(page, { xMin, yMin, xMax, yMax }) {
  const picture = await pagePicture(page);
  const scale = DPI / 72;
  const values = [];
  for (let y = Math.floor(yMin * scale); y < Math.ceil(yMax * scale); y += 1) {
    for (let x = Math.floor(xMin * scale); x < Math.ceil(xMax * scale); x += 1) {
      const [r, g, b] = picture.pixel(x, y);
      values.push((r + g + b) / 3);
    }
  }
  return values.sort((a, b) => a - b);
}

const median = (values) => values[Math.floor(values.length / 2)];

before(async () => {
  let profile;
  ({ profile, pdf } = await exportProfile({ pdf: 'night.pdf' }));
  const folder = path.join(profile.root, 'book');
  await mkdir(folder, { recursive: true });
  await writeFile(path.join(folder, 'book.md'), BOOK);
  program = await Program.start(profile);
  await createProject(program, 'Book', folder);
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  const night = await waitFor(() => program.driver.findElement(By.xpath('//button[normalize-space()="Night"]')), {
    what: 'the theme picker',
  });
  await night.click();
  await waitFor(
    async () => (await program.driver.executeScript('return document.documentElement.dataset.theme')) === 'dark',
    { what: 'the Night theme' },
  );
  await waitFor(
    () => program.driver.executeScript('return document.querySelectorAll(".markdown-body svg").length >= 3'),
    { what: 'the book with its diagrams', timeout: 30000 },
  );

  const print = await waitFor(
    async () => {
      const [button] = await program.driver.findElements(By.xpath('//button[normalize-space()="Print / Save as PDF"]'));
      return button && (await button.isEnabled()) ? button : undefined;
    },
    { what: 'the print button' },
  );
  await print.click();
  const id = await waitFor(() => visibleWindowTitled(program.pid, 'book \u2014 Print'), { what: 'the print window' });
  await waitFor(
    async () => {
      if (
        !(await stat(pdf).then(
          (s) => s.size > 0,
          () => false,
        ))
      )
        return false;
      const { stdout } = await run('pdftotext', [pdf, '-']).catch(() => ({ stdout: '' }));
      return stdout.includes('Closing words');
    },
    { what: 'the printed PDF', timeout: 60000 },
  );
  await mkdir(artifacts, { recursive: true });
  await requestWindowClose(id);
  await waitFor(async () => !(await visibleWindows(program.pid)).includes(id), { what: 'the print window to close' });
});

after(async () => {
  await program?.stop();
});

test('a print from the Night theme puts header cells and inline code on a light ground', async () => {
  const words = await pdfWords(pdf);
  const report = [];
  for (const text of ['Headerword', 'Inlinecodeword']) {
    const word = words.find((w) => w.text === text);
    assert.ok(word, `${text} is in the PDF`);
    const values = await brightnessIn(word.page, word);
    const behind = median(values);
    report.push(`${text}: median brightness ${behind} of 255 behind the word, darkest ${values[0]}`);
    assert.ok(behind >= MIN_BRIGHTNESS, report.at(-1));
    // The word itself is drawn dark on it.
    assert.ok(values[0] < 110, `${text}: its letters are dark (darkest ${values[0]})`);
  }
  console.log(report.join('\n'));
});

test('both task states are printed: an empty box and a filled one', async () => {
  const words = await pdfWords(pdf);
  const darkBeforeWord = async (text) => {
    const word = words.find((w) => w.text === text);
    assert.ok(word, `${text} is in the PDF`);
    const height = word.yMax - word.yMin;
    // The box stands just before the word, within one line height.
    const values = await brightnessIn(word.page, {
      xMin: word.xMin - 2.2 * height,
      xMax: word.xMin - 1,
      yMin: word.yMin,
      yMax: word.yMax,
    });
    return values.filter((v) => v < 128).length / values.length;
  };
  const open = await darkBeforeWord('Openmarker');
  const done = await darkBeforeWord('Donemarker');
  console.log(`dark share before the open task ${open.toFixed(2)}, before the done task ${done.toFixed(2)}`);
  assert.ok(open > 0.05, `the open task's box is drawn (${open})`);
  assert.ok(done > open * 1.5, `the done task's box is filled (${done} against ${open})`);
});

test('code blocks and diagrams are not cut across pages, and headings keep their text', async () => {
  const words = await pdfWords(pdf);
  const pageCount = Math.max(...words.map((w) => w.page));
  assert.ok(pageCount >= 3, `${pageCount} pages`);
  for (let page = 1; page <= pageCount; page += 1) await pagePicture(page);
  const pagesOf = (pattern) => new Set(words.filter((w) => pattern.test(w.text)).map((w) => w.page));
  for (let n = 0; n < CODE_AND_DIAGRAMS; n += 1) {
    const block = n % 2 ? new RegExp(`^Diag${n}node`) : new RegExp(`^listing${n}line`);
    const on = pagesOf(block);
    assert.equal(on.size, 1, `block ${n} lies on pages ${[...on]}`);
    if (n % 2 === 0) {
      // A listing goes with its language label, the last word before it.
      const first = words.findIndex((w) => block.test(w.text));
      const label = words.slice(0, first).findLast((w) => /^js$/i.test(w.text));
      assert.ok(on.has(label.page), `listing ${n} on page ${[...on]}, its label on ${label.page}`);
    }
    // The heading, and the first words after it, on one page and close together.
    const heading = words.find((w) => w.text === `Section${n}`);
    const start = words.find((w) => w.text === `Section${n}start`);
    assert.equal(heading.page, start.page, `section ${n}: heading on page ${heading.page}, its text on ${start.page}`);
    assert.ok(start.yMin - heading.yMax < 60, `section ${n}: ${start.yMin - heading.yMax} pt between heading and text`);
  }
});

// The stylesheet asks for it; the print engine of WebKitGTK still moves a cell's lines one by one.
test(
  'a table row of several lines is not cut across pages',
  { todo: 'WebKitGTK splits such a row at the foot of a page' },
  async () => {
    const words = await pdfWords(pdf);
    for (let row = 0; row < 40; row += 1) {
      const on = new Set(
        words.filter((w) => new RegExp(`^Row${row}(first|second|third)$`).test(w.text)).map((w) => w.page),
      );
      assert.equal(on.size, 1, `table row ${row} lies on pages ${[...on]}`);
    }
  },
);
