// Quick search per keystroke over a project's documents: the file list is prepared once, then
// each prefix of a typed query is ranked and its shown results get their snippets, as the dialog
// does on every keystroke. Exits 1 when the slowest median is over one frame.
//
//   vite-node bench/quick_search.ts CORPUS_DIR
import { performance } from 'node:perf_hooks';
import { buildSearchIndex, buildSearchQuery, searchDocuments } from '../client/src/features/search/quickSearch';
import { QuickSearchEngine } from '../client/src/features/search/quickSearchEngine';
import { listDocuments } from './lib/corpus_documents';

const FRAME_MS = 16;
const ROUNDS = 15;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const root = process.argv[2];
if (!root) {
  console.error('usage: quick_search.ts CORPUS_DIR');
  process.exit(2);
}
const files = listDocuments(root);
const megabytes = files.reduce((sum, file) => sum + (file.content?.length ?? 0), 0) / 1e6;

let started = performance.now();
const index = buildSearchIndex(files);
const prepareMs = performance.now() - started;
started = performance.now();
buildSearchIndex(
  files.map((file) => ({ ...file })),
  index,
);
const refreshMs = performance.now() - started;
console.log(
  `documents: ${files.length} (${megabytes.toFixed(1)} MB of text); preparing the list: ${prepareMs.toFixed(1)} ms, ` +
    `a refreshed list with the same texts: ${refreshMs.toFixed(1)} ms (once per list, not per keystroke)`,
);

const cases = [
  { label: 'any word', text: 'render graph cache', exact: false, caseSensitive: false },
  { label: 'any word, match case', text: 'Render graph', exact: false, caseSensitive: true },
  { label: 'exact phrase', text: 'watch folder', exact: true, caseSensitive: false },
  { label: 'no match', text: 'zqxv', exact: false, caseSensitive: false },
];

let worst = 0;
for (const { label, text, exact, caseSensitive } of cases) {
  const perKeystroke: number[] = [];
  for (let length = 1; length <= text.length; length += 1) {
    const typed = text.slice(0, length);
    const times: number[] = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      const begin = performance.now();
      searchDocuments(index, buildSearchQuery(typed, { exact, caseSensitive }));
      times.push(performance.now() - begin);
    }
    perKeystroke.push(median(times));
  }
  const slowest = Math.max(...perKeystroke);
  worst = Math.max(worst, slowest);
  console.log(
    `${label.padEnd(22)} "${text}": per keystroke median ${median(perKeystroke).toFixed(2)} ms, ` +
      `slowest keystroke ${slowest.toFixed(2)} ms (target ${FRAME_MS} ms)`,
  );
}
// The worker's engine, typed a key at a time as the dialog asks it: each keystroke reads only the
// documents that held what was typed before. A fresh engine per round, so nothing is remembered
// from the round before.
const ENGINE_ROUNDS = 5;
const engine = new QuickSearchEngine();
for (const { label, text, exact, caseSensitive } of cases) {
  const rounds: number[][] = [];
  for (let round = 0; round < ENGINE_ROUNDS; round += 1) {
    engine.setFiles(files.map((file) => ({ ...file })));
    const times: number[] = [];
    for (let length = 1; length <= text.length; length += 1) {
      const begin = performance.now();
      engine.search(text.slice(0, length), { exact, caseSensitive });
      times.push(performance.now() - begin);
    }
    rounds.push(times);
  }
  const perKeystroke = rounds[0].map((_, key) => median(rounds.map((times) => times[key])));
  console.log(
    `${`${label}, worker's engine`.padEnd(22)} "${text}": per keystroke median ${median(perKeystroke).toFixed(2)} ms, ` +
      `slowest keystroke ${Math.max(...perKeystroke).toFixed(2)} ms (off the page's thread; results ≤ 50 ms)`,
  );
}
if (worst > FRAME_MS) {
  console.log(`over target: ${worst.toFixed(2)} ms > ${FRAME_MS} ms`);
  process.exit(1);
}
