// Start, memory and quick search of the real program on a real documentation set, against a bare
// WebKitGTK window (blank_page.c) started in the same run:
// - start: from the process's start to the second frame after the default document is rendered;
// - memory: PSS of the program and all its processes 2 s after that;
// - quick search in the web view: how long the page's thread is busy after each keystroke, each
//   keystroke to its results, and the results of ten fast keystrokes after the last one.
//
//   node start_memory.mjs CORPUS_DIR BLANK_PAGE_BINARY   (VORLIN_BINARY, VORLIN_E2E_TMP, DISPLAY set)
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { Program, freshProfile, sleep, waitFor } from '../e2e/support/program.js';
import { median, typeQuery } from './lib/quick_search_typing.mjs';

const [corpus, blankPage] = process.argv.slice(2);
// Nine starts: the medians of three spread by 0.1–0.2 × between runs of one build on a shared machine.
const RUNS = Number(process.env.VORLIN_BENCH_RUNS ?? 9);
const SPACED_QUERY = 'remove computer';
const FAST_QUERY = 'get-adcomp';
const RENDERED_MARK = 'vorlin:document-rendered';
const SEARCH_READY_MARK = 'vorlin:search-ready';

const ticks = 100;
// The boot's wall-clock time from the uptime (to 10 ms): /proc/stat's btime is cut to whole
// seconds, which lengthened every start by the same part of a second and pulled ratios to 1.
const bootMs = Date.now() - Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]) * 1000;
const statFields = (pid) =>
  readFileSync(`/proc/${pid}/stat`, 'utf8')
    .replace(/^.*\) /, '')
    .split(' ');
const startedAtMs = (pid) => bootMs + (Number(statFields(pid)[19]) * 1000) / ticks;

function descendants(root) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const parent = Number(statFields(name)[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch {
      // gone meanwhile
    }
  }
  const all = [root];
  for (let i = 0; i < all.length; i += 1) all.push(...(children.get(all[i]) ?? []));
  return all;
}

function pssMb(root) {
  let kb = 0;
  for (const pid of descendants(root)) {
    try {
      kb += Number(/^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]);
    } catch {
      // gone meanwhile
    }
  }
  return kb / 1024;
}

async function floorRun() {
  const child = spawn(blankPage, [], { stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  child.stdout.on('data', (chunk) => (out += chunk));
  await waitFor(async () => out.includes('ready'), { what: 'the blank page', timeout: 30000, interval: 20 });
  const paintedMs = Number(out.split('\n')[0]);
  const startMs = paintedMs - startedAtMs(child.pid);
  await sleep(2000);
  const memory = pssMb(child.pid);
  child.kill('SIGTERM');
  await new Promise((resolve) => child.once('exit', resolve));
  return { startMs, memory };
}

// The time of the second frame after the default document was rendered: the page's own mark when
// it sets one, else found by looking on every frame.
const RENDERED_AT = `
  const [mark, done] = arguments;
  const entry = () => performance.getEntriesByName(mark)[0];
  const check = () => {
    const marked = entry();
    if (marked) return done(performance.timeOrigin + marked.startTime);
    const body = document.querySelector('.markdown-body');
    if (body && body.children.length > 0) {
      return requestAnimationFrame(() => requestAnimationFrame(() => done(Date.now())));
    }
    setTimeout(check, 10);
  };
  check();`;

// Null for a page that sets no such mark; else once it is set, its wall-clock time.
const SEARCH_READY_AT = `
  const [mark, done] = arguments;
  const hasMarks = performance.getEntriesByName('vorlin:document-shown').length > 0;
  if (!hasMarks) return done(null);
  const check = () => {
    const entry = performance.getEntriesByName(mark)[0];
    if (entry) return done(performance.timeOrigin + entry.startTime);
    setTimeout(check, 20);
  };
  check();`;

async function programRun(profile) {
  const program = await Program.start(profile);
  try {
    await program.driver.manage().setTimeouts({ script: 180000 });
    const renderedMs = await program.driver.executeAsyncScript(RENDERED_AT, RENDERED_MARK);
    const startMs = renderedMs - startedAtMs(program.pid);
    const wait = renderedMs + 2000 - Date.now();
    if (wait > 0) await sleep(wait);
    const memory = pssMb(program.pid);
    // Where the page says when quick search had every text: that time, and the memory then.
    const readyMs = await program.driver.executeAsyncScript(SEARCH_READY_AT, SEARCH_READY_MARK);
    const searchReady =
      readyMs === null ? null : { atMs: readyMs - startedAtMs(program.pid), memory: pssMb(program.pid) };
    return { startMs, memory, searchReady, program };
  } catch (error) {
    await program.stop();
    throw error;
  }
}

const range = (values) => `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;

const floors = [];
const runs = [];
const profile = await freshProfile();
{
  const setup = await Program.start(profile);
  const created = await setup.invoke('create_project', { input: { name: 'Corpus', folderPath: corpus } });
  await setup.stop();
  if (!created.ok) throw new Error(JSON.stringify(created.error));
}
// One start to warm the page cache for both.
await floorRun();
await (await programRun(profile)).program.stop();

let spaced = null;
let fast = null;
for (let run = 0; run < RUNS; run += 1) {
  floors.push(await floorRun());
  const { startMs, memory, searchReady, program } = await programRun(profile);
  runs.push({ startMs, memory, searchReady });
  try {
    if (run === RUNS - 1) {
      spaced = await typeQuery(program, SPACED_QUERY, 250);
      fast = await typeQuery(program, FAST_QUERY, 0);
    }
  } finally {
    await program.stop();
  }
}

const floorStart = median(floors.map((f) => f.startMs));
const floorMemory = median(floors.map((f) => f.memory));
const start = median(runs.map((r) => r.startMs));
const memory = median(runs.map((r) => r.memory));
const markdownMb = Number(readFileSync('/dev/stdin', 'utf8').trim()) / 1048576;
const memoryGoal = 1.3 * floorMemory + markdownMb;
console.log(
  `blank WebKitGTK page: start ${range(floors.map((f) => f.startMs))} ms, memory ${floorMemory.toFixed(0)} MB PSS`,
);
console.log(
  `start to the rendered default document: ${range(runs.map((r) => r.startMs))} ms, median ${start.toFixed(0)} ms = ${(start / floorStart).toFixed(2)} × floor (target ≤ 1.3 ×)`,
);
console.log(
  `memory 2 s after: ${memory.toFixed(0)} MB PSS = ${(memory / memoryGoal).toFixed(2)} × the target (1.3 × floor + ${markdownMb.toFixed(0)} MB of Markdown = ${memoryGoal.toFixed(0)} MB)`,
);
const readies = runs.map((r) => r.searchReady).filter(Boolean);
if (readies.length) {
  console.log(
    `quick search has every text ${median(readies.map((r) => r.atMs)).toFixed(0)} ms after the start (off the page's thread), memory then ${median(readies.map((r) => r.memory)).toFixed(0)} MB PSS = ${(median(readies.map((r) => r.memory)) / memoryGoal).toFixed(2)} × the target`,
  );
}
console.log(
  `quick search, "${SPACED_QUERY}" typed a key per 250 ms: the page's thread busy after a keystroke median ${median(spaced.busy).toFixed(1)} ms, longest ${Math.max(...spaced.busy).toFixed(1)} ms (target 16 / 33 ms); keystroke to its results median ${median(spaced.results).toFixed(1)} ms, slowest ${Math.max(...spaced.results).toFixed(1)} ms`,
);
console.log(
  `quick search, "${FAST_QUERY}" typed at once: the page's thread busy after a keystroke at most ${Math.max(...fast.busy).toFixed(1)} ms; results ${fast.afterLast.toFixed(1)} ms after the last keystroke (target ≤ 50 ms)`,
);
