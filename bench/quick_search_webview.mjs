// Quick search in the real program's window over a corpus: the corpus is the active project, the
// dialog is opened and queries are typed into it, a key per 250 ms, a key per 60 ms (with the
// gaps between animation frames) and all at once. In the
// desktop program the backend searches; what is measured is what the user waits for.
//
//   node quick_search_webview.mjs CORPUS_DIR   (VORLIN_BINARY, VORLIN_E2E_TMP and DISPLAY set)
import { Program, freshProfile, waitFor } from '../e2e/support/program.js';
import { median, typeQuery } from './lib/quick_search_typing.mjs';

const SPACED = [
  { text: 'render graph cache', why: 'any word' },
  { text: 'remove computer', why: 'any word' },
  { text: 'zqxv', why: 'no match' },
];
const FAST = 'get-adcomp';
const PACED = 'get-process module';

const program = await Program.start(await freshProfile());
try {
  const created = await program.invoke('create_project', { input: { name: 'Bench', folderPath: process.argv[2] } });
  if (!created.ok) throw new Error(JSON.stringify(created.error));
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await program.driver.manage().setTimeouts({ script: 600000 });
  await waitFor(
    () =>
      program.driver.executeScript(
        'return document.querySelector(".docs-search-button")?.dataset.searchState === "ready"',
      ),
    { what: 'quick search ready', timeout: 180000 },
  );
  for (const { text, why } of SPACED) {
    const { busy, results } = await typeQuery(program, text, 250);
    console.log(
      `in the window, ${why.padEnd(9)} "${text}" a key per 250 ms: keystroke to its results median ${median(results).toFixed(1)} ms, ` +
        `slowest ${Math.max(...results).toFixed(1)} ms; the page's thread busy after a keystroke median ${median(busy).toFixed(1)} ms, ` +
        `longest ${Math.max(...busy).toFixed(1)} ms (targets 16 / 33 ms)`,
    );
  }
  for (let run = 0; run < 3; run += 1) {
    const { idleFrame, longestFrame, afterLast } = await typeQuery(program, PACED, 60);
    const target = Math.max(50, 2 * idleFrame);
    console.log(
      `in the window, "${PACED}" a key per 60 ms: longest frame gap ${longestFrame.toFixed(1)} ms against the idle ` +
        `frame ${idleFrame.toFixed(1)} ms (target ≤ ${target.toFixed(0)} ms: ${(longestFrame / target).toFixed(2)} ×); ` +
        `results ${afterLast.toFixed(1)} ms after the last key (target ≤ 50 ms)`,
    );
  }
  const { busy, afterLast } = await typeQuery(program, FAST, 0);
  console.log(
    `in the window, "${FAST}" typed at once: results ${afterLast.toFixed(1)} ms after the last keystroke (target ≤ 50 ms); ` +
      `the page's thread busy after a keystroke at most ${Math.max(...busy).toFixed(1)} ms`,
  );
} finally {
  await program.stop();
}
