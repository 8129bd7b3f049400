// The same quick search measurement in the program's own web view, whose script and regex engine
// differ from Node's: the web UI's search code, bundled, runs in the real window over the corpus.
//
//   node quick_search_webview.mjs CORPUS_DIR   (VORLIN_BINARY, VORLIN_E2E_TMP and DISPLAY set)
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Program, freshProfile } from '../e2e/support/program.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const SKIPPED = new Set(['.git', '.tmp', 'Pods', 'dist', 'build', '.idea', '.cache', '.gradle', '.vscode', '__pycache__', 'node_modules']);

function listDocuments(root) {
  const files = [];
  const walk = (folder) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const full = path.join(folder, entry.name);
      if (entry.isDirectory()) {
        if (!SKIPPED.has(entry.name)) walk(full);
      } else if (entry.isFile() && entry.name.endsWith('.md')) {
        const relative = path.relative(root, full);
        const slash = relative.lastIndexOf('/');
        const content = readFileSync(full, 'utf8');
        files.push({ path: relative, name: entry.name, dir: slash < 0 ? '.' : relative.slice(0, slash), size: content.length, lastModified: '2025-01-01T00:00:00.000Z', content });
      }
    }
  };
  walk(root);
  return files;
}

// The search module as one script that leaves its functions on the page's global object.
const bundle = execFileSync(
  path.join(here, '../client/node_modules/.bin/esbuild'),
  [path.join(here, 'quick_search_bundle.ts'), '--bundle', '--format=iife', '--global-name=__vorlinQuickSearch'],
  { encoding: 'utf8' },
);

const MEASURE = `
  const { buildSearchIndex, buildSearchQuery, searchDocuments, QuickSearchEngine } = __vorlinQuickSearch;
  const [files, cases, rounds] = arguments;
  let started = performance.now();
  const index = buildSearchIndex(files);
  const prepareMs = performance.now() - started;
  const engine = new QuickSearchEngine();
  engine.setFiles(files);
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const results = cases.map(({ text, exact, caseSensitive }) => {
    const perKeystroke = [];
    for (let length = 1; length <= text.length; length += 1) {
      const times = [];
      for (let round = 0; round < rounds; round += 1) {
        const begin = performance.now();
        searchDocuments(index, buildSearchQuery(text.slice(0, length), { exact, caseSensitive }));
        times.push(performance.now() - begin);
      }
      perKeystroke.push(median(times));
    }
    // The worker's engine, a key at a time.
    const engineRounds = [];
    for (let round = 0; round < rounds; round += 1) {
      // Prepared once, each round without what earlier rounds looked for.
      engine.setFiles(files.map((file) => ({ ...file })));
      const times = [];
      for (let length = 1; length <= text.length; length += 1) {
        const begin = performance.now();
        engine.search(text.slice(0, length), { exact, caseSensitive });
        times.push(performance.now() - begin);
      }
      engineRounds.push(times);
    }
    const engineKeys = engineRounds[0].map((_, key) => median(engineRounds.map((times) => times[key])));
    return {
      median: median(perKeystroke),
      slowest: Math.max(...perKeystroke),
      engineMedian: median(engineKeys),
      engineSlowest: Math.max(...engineKeys),
    };
  });
  return { prepareMs, results };`;

const cases = [
  { label: 'any word', text: 'render graph cache', exact: false, caseSensitive: false },
  { label: 'any word, match case', text: 'Render graph', exact: false, caseSensitive: true },
  { label: 'exact phrase', text: 'watch folder', exact: true, caseSensitive: false },
  { label: 'no match', text: 'zqxv', exact: false, caseSensitive: false },
];

const files = listDocuments(process.argv[2]);
const program = await Program.start(await freshProfile());
await program.driver.manage().setTimeouts({ script: 600000 });
try {
  const { prepareMs, results } = await program.driver.executeScript(`${bundle}\n${MEASURE}`, files, cases, 5);
  console.log(`in the web view: preparing the list ${prepareMs.toFixed(0)} ms (once per list)`);
  results.forEach(({ median, slowest, engineMedian, engineSlowest }, position) => {
    const { label, text } = cases[position];
    console.log(`${label.padEnd(22)} "${text}": per keystroke median ${median.toFixed(1)} ms, slowest keystroke ${slowest.toFixed(1)} ms (target 16 ms)`);
    console.log(`${''.padEnd(22)} the worker's engine: median ${engineMedian.toFixed(1)} ms, slowest ${engineSlowest.toFixed(1)} ms (off the page's thread)`);
  });
} finally {
  await program.stop();
}
