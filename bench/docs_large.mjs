// Opening very large documents: the time from the click to the first screen (and from the text's
// arrival in the page to it) and to the whole document, and the longest frame gaps while the text
// is read and after the first screen, for 1, 5 and 10 MB of generated Markdown (sections of
// paragraphs with bold text, inline code, links and lists). Report only: there is no reference
// tool to compare with.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { Program, freshProfile } from '../e2e/support/program.js';
import { openBenchProject, openDocumentTimed } from './lib/open_document.mjs';

const SIZES_MB = [1, 5, 10];
const LAST = 'The last paragraph.';
// How long to wait for the whole of each document (the 10 MB one may not finish).
const LIMIT_MS = Number(process.env.DOCS_LARGE_LIMIT_S ?? 120) * 1000;

function largeDocument(megabytes) {
  const parts = [`# Large document of ${megabytes} MB`, ''];
  let length = 0;
  for (let n = 1; length < megabytes * 1024 * 1024; n += 1) {
    const section = [
      `## Section ${n}`,
      '',
      `Paragraph ${n} with **bold** words, \`inline code\` and a [link](other.md) in it.`,
      '',
      '- an item',
      '- another item',
      '',
    ].join('\n');
    parts.push(section);
    length += section.length + 1;
  }
  parts.push(LAST, '');
  return parts.join('\n');
}

const profile = await freshProfile();
const folder = path.join(profile.root, 'project');
await mkdir(folder, { recursive: true });
await writeFile(path.join(folder, 'README.md'), '# Small\n\nA small document.\n');
for (const size of SIZES_MB) await writeFile(path.join(folder, `large-${size}mb.md`), largeDocument(size));

const program = await Program.start(profile);
try {
  await openBenchProject(program, folder, SIZES_MB.length + 1);
  for (const size of SIZES_MB) {
    await openDocumentTimed(program, 'README.md', 'A small document.');
    const { readable, complete, longestGap, arrived, readGap } = await openDocumentTimed(
      program,
      `large-${size}mb.md`,
      LAST,
      LIMIT_MS,
    );
    const limit = `${(LIMIT_MS / 1000).toFixed(0)} s`;
    const whole = complete === null ? `not all in after ${limit}` : `${complete.toFixed(0)} ms`;
    const fromText =
      readable === null || arrived === null ? '' : ` (${(readable - arrived).toFixed(0)} ms from the text's arrival)`;
    const first = readable === null ? `not in after ${limit}` : `${readable.toFixed(0)} ms${fromText}`;
    const gap = `${longestGap.toFixed(0)} ms`;
    const read = arrived === null ? 'unknown' : `${readGap.toFixed(0)} ms`;
    console.log(
      `open a ${size} MB document: first screen ${first}, whole document ${whole}, ` +
        `longest frame gap after the first screen ${gap}, while the text is read ${read}; report only`,
    );
  }
} finally {
  await program.stop();
}
