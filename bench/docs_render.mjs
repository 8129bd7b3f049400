// Time to open a 5,000-line document in the Documentation page of the real program: from the
// click in the tree to the second frame after its last line is in the page (read, parse,
// highlight, render, layout). Report only.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { Program, freshProfile, waitFor } from '../e2e/support/program.js';

const LINES = 5000;
const RUNS = 7;

function bigDocument() {
  const lines = ['# Render benchmark', ''];
  for (let section = 1; lines.length < LINES; section += 1) {
    lines.push(`## Section ${section}`, '');
    lines.push(`Paragraph with **bold**, _emphasis_, \`inline code\` and a [link](other.md#part-${section}).`, '');
    lines.push('- first item', '- second item with `code`', '- [x] a task', '- [ ] another task', '');
    lines.push('| Name | Value | Note |', '|------|------:|------|');
    for (let row = 0; row < 5; row += 1) lines.push(`| row ${row} | ${row * section} | text ${row} |`);
    lines.push('', '```js');
    for (let row = 0; row < 12; row += 1) lines.push(`const value${row} = compute(${row}, "text", [1, 2, 3]); // note`);
    lines.push('```', '', '```python');
    for (let row = 0; row < 6; row += 1) lines.push(`def f${row}(x):`, `    return x * ${row}  # comment`);
    lines.push('```', '', '> A quoted line of text for the section.', '');
    for (let row = 0; row < 4; row += 1) lines.push(`Plain line ${row} of section ${section} with some words in it.`);
    lines.push('');
  }
  // Whole sections only, then the closing line as line 5,000.
  const cut = lines.lastIndexOf('', LINES - 2);
  return [...lines.slice(0, cut + 1), ...Array(LINES - cut - 2).fill(''), 'Last line.'].join('\n');
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const profile = await freshProfile();
const folder = path.join(profile.root, 'project');
await mkdir(folder, { recursive: true });
const big = bigDocument();
await writeFile(path.join(folder, 'big.md'), big);
await writeFile(path.join(folder, 'README.md'), '# Small\n\nA small document.\n');

const program = await Program.start(profile);
try {
  const created = await program.invoke('create_project', { input: { name: 'Bench', folderPath: folder } });
  if (!created.ok) throw new Error(JSON.stringify(created.error));
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(
    () => program.driver.executeScript('return document.querySelectorAll(".file-tree-row").length === 2'),
    { what: 'the tree' },
  );
  const open = (name, lastText) =>
    program.driver.executeAsyncScript(
      `const [name, lastText, done] = arguments;
       const row = [...document.querySelectorAll('.file-tree-row')].find((r) => r.textContent === name);
       const start = performance.now();
       row.click();
       const check = () => {
         const body = document.querySelector('.markdown-body');
         const last = body && body.lastElementChild && body.lastElementChild.textContent;
         if (last === lastText && body.querySelector('.hljs') !== null === (name === 'big.md')) {
           requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
         } else requestAnimationFrame(check);
       };
       check();`,
      name,
      lastText,
    );
  const times = [];
  for (let run = 0; run < RUNS; run += 1) {
    await open('README.md', 'A small document.');
    times.push(await open('big.md', 'Last line.'));
  }
  const lineCount = big.split('\n').length;
  console.log(
    `open a ${lineCount}-line document (${(big.length / 1024).toFixed(0)} KB): median ${median(times).toFixed(0)} ms ` +
      `over ${RUNS} runs (min ${Math.min(...times).toFixed(0)}, max ${Math.max(...times).toFixed(0)}); no target yet`,
  );
} finally {
  await program.stop();
}
