// Opening very large documents: the time from the click to the first screen and to the whole
// document, for 1, 5 and 10 MB of generated Markdown (sections of paragraphs with bold text,
// inline code, links and lists). Report only: there is no reference tool to compare with.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { Program, freshProfile, waitFor } from '../e2e/support/program.js';
import { openDocumentTimed } from './lib/open_document.mjs';

const SIZES_MB = [1, 5, 10];
const LAST = 'The last paragraph.';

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
  const created = await program.invoke('create_project', { input: { name: 'Bench', folderPath: folder } });
  if (!created.ok) throw new Error(JSON.stringify(created.error));
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  // The whole of a 10 MB document takes longer than the driver's default script time.
  await program.driver.manage().setTimeouts({ script: 10 * 60 * 1000 });
  await waitFor(
    () => program.driver.executeScript(`return document.querySelectorAll(".file-tree-row").length === ${SIZES_MB.length + 1}`),
    { what: 'the tree', timeout: 60000 },
  );
  for (const size of SIZES_MB) {
    await openDocumentTimed(program, 'README.md', 'A small document.');
    const { readable, complete } = await openDocumentTimed(program, `large-${size}mb.md`, LAST);
    console.log(`open a ${size} MB document: first screen ${readable.toFixed(0)} ms, whole document ${complete.toFixed(0)} ms; report only`);
  }
} finally {
  await program.stop();
}
