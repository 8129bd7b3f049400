import { sleep, waitFor } from '../../e2e/support/program.js';

// Typing into the real quick search dialog, and what each keystroke cost:
// - busy: how long after the keydown the page's thread was free again (a chain of timers sees it);
// - results: from the keydown to the list showing the results of the text typed so far;
// - afterLast: from the last keydown to the results of the whole text;
// - idleFrame, longestFrame: the gap between animation frames before the first key, and the
//   longest from the first key until the whole text's results show.

const INSTRUMENT = `
  const input = document.querySelector('input[aria-label="Quick search documents"]');
  const log = { keys: [], mutations: [], resultsFor: [], frames: [] };
  window.__benchSearch = log;
  const frame = () => {
    log.frames.push(performance.now());
    if (!log.stopped) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  input.addEventListener('keydown', () => log.keys.push({ at: performance.now(), frame: null }), true);
  const tick = () => {
    const now = performance.now();
    for (const key of log.keys) if (key.frame === null) key.frame = now - key.at;
    if (!log.stopped) setTimeout(tick, 0);
  };
  tick();
  const list = () => document.querySelector('.quick-search-results');
  new MutationObserver(() => {
    const now = performance.now();
    log.mutations.push(now);
    const text = list()?.getAttribute('data-results-for');
    if (text != null && log.resultsFor[log.resultsFor.length - 1]?.[1] !== text) log.resultsFor.push([now, text]);
  }).observe(list() ?? input.closest('[role="dialog"]') ?? document.body, {
    subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ['data-results-for'],
  });`;

export async function typeQuery(program, text, gapMs) {
  const { driver } = program;
  await driver.executeScript(`document.querySelector('.docs-search-button').click()`);
  await waitFor(
    () =>
      driver.executeScript(`return document.activeElement?.getAttribute('aria-label') === 'Quick search documents'`),
    { what: 'the quick search input' },
  );
  await waitFor(
    () =>
      driver.executeScript(
        `return document.querySelector('.quick-search-results')?.getAttribute('data-results-for') === ''`,
      ),
    { what: 'the dialog ready', timeout: 120000 },
  );
  await sleep(500);
  await driver.executeScript(INSTRUMENT);
  // The idle frames before the first key.
  await sleep(500);
  const input = await driver.switchTo().activeElement();
  if (gapMs) {
    for (const character of text) {
      await input.sendKeys(character);
      await sleep(gapMs);
    }
  } else await input.sendKeys(text);
  await waitFor(
    () =>
      driver.executeScript(
        `return document.querySelector('.quick-search-results')?.getAttribute('data-results-for') === arguments[0]`,
        text,
      ),
    { what: 'the results of the whole text', timeout: 120000 },
  );
  await waitFor(
    () =>
      driver.executeScript(
        `const m = window.__benchSearch.mutations; return performance.now() - (m[m.length - 1] ?? 0) > 1000`,
      ),
    { what: 'the results to settle', timeout: 120000 },
  );
  const log = await driver.executeScript('window.__benchSearch.stopped = true; return window.__benchSearch');
  await driver.executeScript(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))`);
  if (process.env.VORLIN_BENCH_DEBUG) {
    const zero = log.keys[0].at;
    const long = log.frames
      .slice(1)
      .map((at, i) => [Math.round(log.frames[i] - zero), Math.round(at - log.frames[i])])
      .filter(([, gap]) => gap > 33);
    console.log(
      JSON.stringify({
        keys: log.keys.map((key) => Math.round(key.at - zero)),
        shown: log.resultsFor.map(([at, shown]) => [Math.round(at - zero), shown]),
        long,
      }),
    );
  }
  return keystrokeFigures(log, text);
}

function keystrokeFigures(log, text) {
  const characters = [...text];
  const busy = log.keys.map((key) => key.frame).filter((value) => value !== null);
  const shownAt = (typed, after) => log.resultsFor.find(([at, shown]) => shown === typed && at >= after)?.[0];
  // A keystroke whose text was typed over before its results came has none of its own.
  const results = log.keys
    .map((key, index) => shownAt(characters.slice(0, index + 1).join(''), key.at) - key.at)
    .filter((value) => Number.isFinite(value));
  const lastKey = log.keys[log.keys.length - 1].at;
  const afterLast = (shownAt(text, lastKey) ?? NaN) - lastKey;
  return { busy, results, afterLast, ...frameGaps(log, text) };
}

// The gaps between animation frames: the idle one (median before the first key) and the longest
// from the first key to the frame that shows the whole text's results.
function frameGaps(log, text) {
  const first = log.keys[0].at;
  const shown = log.resultsFor.filter(([, typed]) => typed === text).map(([at]) => at);
  const end = shown.length ? shown[shown.length - 1] : Infinity;
  const idle = [];
  let longest = 0;
  for (let i = 1; i < log.frames.length; i += 1) {
    const [from, to] = [log.frames[i - 1], log.frames[i]];
    if (to <= first) idle.push(to - from);
    else if (from <= end) longest = Math.max(longest, to - from);
  }
  return { idleFrame: median(idle), longestFrame: longest };
}

export const median = (values) =>
  values.length ? [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] : NaN;
