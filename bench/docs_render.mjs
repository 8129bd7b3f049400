// Time to open a 5,000-line document in the Documentation page of the real program: from the
// click in the tree to the second frame after its first screen is in the page ("readable") and
// after its last line is ("complete": read, parse, highlight, render, layout). Each run opens a
// document not shown before (the page keeps the renderings of the last few texts); then one of
// them is opened again a few times. Report only: there is no reference tool to compare with.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { Program, freshProfile } from '../e2e/support/program.js';
import { bigDocument } from './lib/bench_document.mjs';
import { openBenchProject, openDocumentTimed } from './lib/open_document.mjs';

const RUNS = 7;
const AGAIN_RUNS = 5;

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
