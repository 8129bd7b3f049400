// Time to open a 5,000-line document in the Documentation page of the real program: from the
// click in the tree to the second frame after its first screen is in the page ("readable") and
// after its last line is ("complete": read, parse, highlight, render, layout). Each run opens a
// document not shown before (the page keeps the renderings of the last few texts); then one of
// them is opened again a few times. Report only: there is no reference tool to compare with.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { Program, freshProfile } from '../e2e/support/program.js';
import { openBenchProject, openDocumentTimed } from './lib/open_document.mjs';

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
  await openBenchProject(program, folder, RUNS + 1);
  const readable = [];
  const times = [];
  for (const name of bigNames) {
    await openDocumentTimed(program, 'README.md', 'A small document.');
    const opened = await openDocumentTimed(program, name, 'Last line.');
    readable.push(opened.readable);
    times.push(opened.complete);
  }
  const again = [];
  for (let run = 0; run < AGAIN_RUNS; run += 1) {
    await openDocumentTimed(program, 'README.md', 'A small document.');
    again.push((await openDocumentTimed(program, bigNames[bigNames.length - 1], 'Last line.')).complete);
  }
  const lineCount = big.split('\n').length;
  const summary = (values) =>
    `median ${median(values).toFixed(0)} ms over ${values.length} runs ` +
    `(min ${Math.min(...values).toFixed(0)}, max ${Math.max(...values).toFixed(0)})`;
  const size = `${lineCount}-line document (${(big.length / 1024).toFixed(0)} KB)`;
  console.log(`first open of a ${size}, readable: ${summary(readable)}; report only`);
  console.log(`first open of a ${size}, complete: ${summary(times)}; report only`);
  console.log(`open it again: ${summary(again)}; report only`);
} finally {
  await program.stop();
}
