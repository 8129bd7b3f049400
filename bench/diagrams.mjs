// Opening a document with 20 Mermaid diagrams: the time until its text is in the page, the time
// until the last diagram is drawn, and the longest gap between two turns of the page's event loop
// meanwhile (a gap is time in which scrolling and input wait). Also checks that a document
// without diagrams fetches none of the diagram libraries. Report only: no reference tool.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { createProject } from '../e2e/support/fixtures.js';
import { Program, freshProfile, waitFor } from '../e2e/support/program.js';

const DIAGRAMS = 20;

function mermaidDocument() {
  const parts = ['# Twenty diagrams', ''];
  for (let i = 1; i <= DIAGRAMS; i += 1) {
    parts.push(`## Diagram ${i}`, '', `Text before diagram ${i}, which is readable at once.`, '');
    parts.push('```mermaid', 'flowchart LR');
    for (let step = 0; step < 6; step += 1)
      parts.push(`  S${i}_${step}[Step ${step}] --> S${i}_${step + 1}{Check ${step}}`);
    parts.push('```', '');
  }
  parts.push('Last line.');
  return parts.join('\n');
}

const profile = await freshProfile();
const folder = path.join(profile.root, 'project');
await mkdir(folder, { recursive: true });
await writeFile(path.join(folder, 'README.md'), '# Plain\n\nNo diagrams at all.\n');
await writeFile(path.join(folder, 'mermaid.md'), mermaidDocument());

const program = await Program.start(profile);
try {
  await createProject(program, 'Bench', folder);
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(
    () => program.driver.executeScript('return document.querySelector(".markdown-body h1")?.textContent === "Plain"'),
    { what: 'the plain document' },
  );
  // Chunks fetched on demand show up as module preloads, the draw.io viewer as a script.
  const diagramFiles = await program.driver.executeScript(
    `return [...document.querySelectorAll('link[href], script[src]')].map((e) => e.href || e.src)
       .filter((name) => /mermaid|ProcessFlowDiagram|drawio/.test(name))`,
  );
  console.log(
    `a document without diagrams: ${diagramFiles.length} diagram files fetched${diagramFiles.length ? ` (${diagramFiles.join(', ')})` : ''}; report only`,
  );

  const result = await program.driver.executeAsyncScript(
    `const [count, done] = arguments;
     const row = [...document.querySelectorAll('.file-tree-row')].find((r) => r.textContent === 'mermaid.md');
     const gaps = [];
     let last = performance.now();
     let textAt = null;
     const channel = new MessageChannel();
     let running = true;
     channel.port1.onmessage = () => {
       const now = performance.now();
       gaps.push(now - last);
       last = now;
       if (running) setTimeout(() => channel.port2.postMessage(0), 4);
     };
     const start = performance.now();
     last = start;
     channel.port2.postMessage(0);
     row.click();
     const check = () => {
       const body = document.querySelector('.markdown-body');
       if (textAt === null && body && body.lastElementChild?.textContent === 'Last line.') textAt = performance.now() - start;
       const ready = body ? body.querySelectorAll('[data-mermaid-state="ready"] svg').length : 0;
       if (ready === count) {
         running = false;
         const doneAt = performance.now() - start;
         const longest = Math.max(...gaps.map((gap) => gap - 4));
         done({ textAt, doneAt, longest, over100: gaps.filter((gap) => gap - 4 > 100).length });
       } else setTimeout(check, 10);
     };
     check();`,
    DIAGRAMS,
  );
  console.log(
    `${DIAGRAMS} Mermaid diagrams: text readable after ${result.textAt.toFixed(0)} ms, ` +
      `all diagrams after ${result.doneAt.toFixed(0)} ms; longest event-loop gap ${result.longest.toFixed(0)} ms, ` +
      `${result.over100} gaps over 100 ms; report only`,
  );
} finally {
  await program.stop();
}
