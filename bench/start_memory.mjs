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

const [corpus, blankPage] = process.argv.slice(2);
const RUNS = Number(process.env.VORLIN_BENCH_RUNS ?? 3);
const SPACED_QUERY = 'remove computer';
const FAST_QUERY = 'get-adcomp';
const RENDERED_MARK = 'vorlin:document-rendered';
const SEARCH_READY_MARK = 'vorlin:search-ready';

const ticks = 100;
const bootMs = Number(/^btime (\d+)$/m.exec(readFileSync('/proc/stat', 'utf8'))[1]) * 1000;
const statFields = (pid) => readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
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
    const searchReady = readyMs === null ? null : { atMs: readyMs - startedAtMs(program.pid), memory: pssMb(program.pid) };
    return { startMs, memory, searchReady, program };
  } catch (error) {
    await program.stop();
    throw error;
  }
}

const INSTRUMENT = `
  const input = document.querySelector('input[aria-label="Quick search documents"]');
  const log = { keys: [], mutations: [] };
  window.__benchSearch = log;
  // Frames are not a measure here: a window under Xvfb draws when it can. What a keystroke costs
  // the page is how long after it the page's thread is free again, seen by a chain of timers.
  input.addEventListener('keydown', () => log.keys.push({ at: performance.now(), frame: null }), true);
  const tick = () => {
    const now = performance.now();
    for (const key of log.keys) if (key.frame === null) key.frame = now - key.at;
    if (!log.stopped) setTimeout(tick, 0);
  };
  tick();
  // Each change of the list, with what it then shows first, to find when the final results came.
  const shows = () => {
    const rows = document.querySelectorAll('[data-quick-search-index]');
    return rows.length + ':' + (rows[0]?.textContent ?? '') + ':' + (document.querySelector('[role="status"]')?.textContent ?? '');
  };
  log.states = [];
  // Where the list says which text its results are for, that is when the final text's came.
  log.resultsFor = [];
  new MutationObserver(() => {
    log.mutations.push(performance.now());
    log.states.push([performance.now(), shows()]);
    const list = document.querySelector('.quick-search-results');
    const text = list?.getAttribute('data-results-for');
    if (text != null && log.resultsFor[log.resultsFor.length - 1]?.[1] !== text) log.resultsFor.push([performance.now(), text]);
  }).observe(
    document.querySelector('.quick-search-results') ?? input.closest('[role="dialog"]') ?? document.body,
    { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ['data-results-for'] },
  );`;

async function typeQuery(program, text, gapMs) {
  const { driver } = program;
  await driver.executeScript(`document.querySelector('.docs-search-button').click()`);
  await waitFor(() => driver.executeScript(`return document.activeElement?.getAttribute('aria-label') === 'Quick search documents'`), { what: 'the quick search input' });
  await sleep(500);
  await driver.executeScript(INSTRUMENT);
  const input = await driver.switchTo().activeElement();
  if (gapMs) {
    for (const character of text) {
      await input.sendKeys(character);
      await sleep(gapMs);
    }
  } else await input.sendKeys(text);
  // The results of the whole text are in, then nothing changes for a while.
  await waitFor(
    () => driver.executeScript(`return document.querySelector('.quick-search-results')?.getAttribute('data-results-for') === arguments[0]`, text),
    { what: 'the results of the whole text', timeout: 120000 },
  ).catch(() => undefined);
  await waitFor(
    () => driver.executeScript(`const m = window.__benchSearch.mutations; return performance.now() - (m[m.length - 1] ?? 0) > 1500`),
    { what: 'the results to settle', timeout: 120000 },
  );
  const log = await driver.executeScript('window.__benchSearch.stopped = true; return window.__benchSearch');
  await driver.executeScript(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))`);
  return log;
}

const median = (values) => (values.length ? [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] : NaN);
const range = (values) => `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;

function perKeystroke(log) {
  const frames = log.keys.map((key) => key.frame).filter((value) => value !== null);
  const results = log.keys.map((key, index) => {
    const next = log.keys[index + 1]?.at ?? Infinity;
    const own = log.mutations.filter((at) => at >= key.at && at < next);
    return own.length ? own[own.length - 1] - key.at : null;
  }).filter((value) => value !== null);
  return { frames, results };
}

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
      const spacedLog = await typeQuery(program, SPACED_QUERY, 250);
      if (process.env.VORLIN_BENCH_DEBUG) console.log(JSON.stringify({ keys: spacedLog.keys, mutations: spacedLog.mutations.length, resultsFor: spacedLog.resultsFor }));
      spaced = perKeystroke(spacedLog);
      const log = await typeQuery(program, FAST_QUERY, 0);
      const lastKey = log.keys[log.keys.length - 1].at;
      const final = log.states[log.states.length - 1]?.[1];
      const forFinal = log.resultsFor.find(([, text]) => text === FAST_QUERY);
      const reached = forFinal ?? log.states.find(([at, state]) => at >= lastKey && state === final);
      fast = { afterLast: reached ? Math.max(0, reached[0] - lastKey) : 0, frames: perKeystroke(log).frames };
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
console.log(`blank WebKitGTK page: start ${range(floors.map((f) => f.startMs))} ms, memory ${floorMemory.toFixed(0)} MB PSS`);
console.log(`start to the rendered default document: ${range(runs.map((r) => r.startMs))} ms, median ${start.toFixed(0)} ms = ${(start / floorStart).toFixed(2)} × floor (target ≤ 1.3 ×)`);
console.log(`memory 2 s after: ${memory.toFixed(0)} MB PSS = ${(memory / memoryGoal).toFixed(2)} × the target (1.3 × floor + ${markdownMb.toFixed(0)} MB of Markdown = ${memoryGoal.toFixed(0)} MB)`);
const readies = runs.map((r) => r.searchReady).filter(Boolean);
if (readies.length) {
  console.log(`quick search has every text ${median(readies.map((r) => r.atMs)).toFixed(0)} ms after the start (off the page's thread), memory then ${median(readies.map((r) => r.memory)).toFixed(0)} MB PSS = ${(median(readies.map((r) => r.memory)) / memoryGoal).toFixed(2)} × the target`);
}
console.log(`quick search, "${SPACED_QUERY}" typed a key per 250 ms: the page's thread busy after a keystroke median ${median(spaced.frames).toFixed(1)} ms, longest ${Math.max(...spaced.frames).toFixed(1)} ms (target 16 / 33 ms); keystroke to its results median ${median(spaced.results).toFixed(1)} ms, slowest ${Math.max(...spaced.results).toFixed(1)} ms`);
console.log(`quick search, "${FAST_QUERY}" typed at once: the page's thread busy after a keystroke at most ${Math.max(...fast.frames).toFixed(1)} ms; results ${fast.afterLast.toFixed(1)} ms after the last keystroke (target ≤ 50 ms)`);
