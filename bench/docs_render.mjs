// Time to open a 5,000-line document in the Documentation page of the real program: from the
// click in the tree to the second frame after its last line is in the page (read, parse,
// highlight, render, layout). Each run opens a document not shown before (the page keeps the
// renderings of the last few texts); then one of them is opened again a few times. Report only:
// there is no reference tool to compare with.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { Program, freshProfile, waitFor } from '../e2e/support/program.js';

const LINES = 5000;
const RUNS = 7;
const AGAIN_RUNS = 5;

function bigDocument(number) {
  const lines = [`# Render benchmark ${number}`, ''];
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
const bigNames = Array.from({ length: RUNS }, (_, index) => `big-${index + 1}.md`);
for (const [index, name] of bigNames.entries()) await writeFile(path.join(folder, name), bigDocument(index + 1));
const big = bigDocument(1);
await writeFile(path.join(folder, 'README.md'), '# Small\n\nA small document.\n');

const program = await Program.start(profile);
try {
  const created = await program.invoke('create_project', { input: { name: 'Bench', folderPath: folder } });
  if (!created.ok) throw new Error(JSON.stringify(created.error));
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(
    () => program.driver.executeScript(`return document.querySelectorAll(".file-tree-row").length === ${RUNS + 1}`),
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
         if (last === lastText && body.querySelector('.hljs') !== null === name.startsWith('big-')) {
           requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
         } else requestAnimationFrame(check);
       };
       check();`,
      name,
      lastText,
    );
  const times = [];
  for (const name of bigNames) {
    await open('README.md', 'A small document.');
    times.push(await open(name, 'Last line.'));
  }
  const again = [];
  for (let run = 0; run < AGAIN_RUNS; run += 1) {
    await open('README.md', 'A small document.');
    again.push(await open(bigNames[bigNames.length - 1], 'Last line.'));
  }
  const lineCount = big.split('\n').length;
  const summary = (values) =>
    `median ${median(values).toFixed(0)} ms over ${values.length} runs ` +
    `(min ${Math.min(...values).toFixed(0)}, max ${Math.max(...values).toFixed(0)})`;
  console.log(`open a ${lineCount}-line document (${(big.length / 1024).toFixed(0)} KB): ${summary(times)}; report only`);
  console.log(`open it again: ${summary(again)}; report only`);
} finally {
  await program.stop();
}
