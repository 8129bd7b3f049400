// "Download HTML" of the 5,000-line document with 50 project images, in the real program: the time
// from the click to the saved file, and the file's size against the sum of its parts (the Markdown
// and every image as Base64). The save dialog is answered through the program's test hook. Report
// only: there is no reference tool to compare with.
import { mkdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { png } from '../e2e/support/fixtures.js';
import { Program, freshProfile, waitFor } from '../e2e/support/program.js';
import { bigDocument } from './lib/bench_document.mjs';
import { openBenchProject, openDocumentTimed } from './lib/open_document.mjs';

const IMAGES = 50;
const RUNS = 5;

const profile = await freshProfile();
const folder = path.join(profile.root, 'project');
const saved = path.join(profile.root, 'export.html');
profile.env.VORLIN_TEST_SAVE_PATH = saved;
await mkdir(path.join(folder, 'images'), { recursive: true });

let base64Bytes = 0;
const imageLines = [];
for (let index = 1; index <= IMAGES; index += 1) {
  // Images of different sizes, as real documentation has them.
  const image = png(40 + 8 * index, 30 + 4 * index);
  base64Bytes += Math.ceil(image.length / 3) * 4;
  await writeFile(path.join(folder, 'images', `figure-${index}.png`), image);
  imageLines.push(`![Figure ${index}](images/figure-${index}.png)`, '');
}
const text = bigDocument(1).replace('\nLast line.', `\n${imageLines.join('\n')}\nLast line.`);
await writeFile(path.join(folder, 'export-bench.md'), text);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const program = await Program.start(profile);
try {
  await openBenchProject(program, folder, 1);
  await openDocumentTimed(program, 'export-bench.md', 'Last line.');
  const times = [];
  for (let run = 0; run < RUNS; run += 1) {
    await rm(saved, { force: true });
    const started = Date.now();
    await program.driver.executeScript(
      `[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Download HTML').click();`,
    );
    // The atomic writer renames the finished file into place: once it is there, it is whole.
    await waitFor(async () => (await stat(saved).catch(() => null)) !== null, {
      what: 'the saved file',
      timeout: 120000,
      interval: 20,
    });
    times.push(Date.now() - started);
    await waitFor(() => program.driver.executeScript('return !document.querySelector(".docs-export-button--busy")'), {
      what: 'the action to end',
    });
  }
  const html = await readFile(saved, 'utf8');
  const inlined = (html.match(/src="data:image\/png;base64,/g) ?? []).length;
  const parts = Buffer.byteLength(text) + base64Bytes;
  const size = Buffer.byteLength(html);
  console.log(
    `export of a ${text.split('\n').length}-line document with ${IMAGES} images: ` +
      `median ${median(times)} ms over ${RUNS} runs (min ${Math.min(...times)}, max ${Math.max(...times)}); report only`,
  );
  console.log(
    `exported file ${(size / 1024).toFixed(0)} KB against its parts ${(parts / 1024).toFixed(0)} KB ` +
      `(Markdown + images as Base64): ${(size / parts).toFixed(2)} x; ${inlined} of ${IMAGES} images inlined; report only`,
  );
} finally {
  await program.stop();
}
