// Keys typed into the program's windows with xdotool.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { sleep } from './program.js';

const run = promisify(execFile);

// Keys go to the focused window (GTK ignores synthetic key events sent to a window), and a window
// just mapped may not take keys yet: the keys are pressed again until `done`, each time only after
// `settle` ms without it, so that no extra key reaches the window that comes next.
export async function pressUntil(window, keys, done, { settle = 500, attempts = 20, what = 'the keys' } = {}) {
  for (let attempt = 0; attempt < attempts; attempt += 1) {
    await run('xdotool', ['windowfocus', '--sync', window]).catch(() => {});
    for (const [index, key] of keys.entries()) {
      if (index > 0) await sleep(150);
      await run('xdotool', ['key', key]);
    }
    for (const until = Date.now() + settle; Date.now() < until; await sleep(25)) {
      if (await done()) return;
    }
  }
  throw new Error(`${what} had no effect after ${attempts} tries`);
}

// A `done` for pressUntil: true once the promise has settled either way.
export function settledOf(promise) {
  let settled = false;
  promise.then(
    () => (settled = true),
    () => (settled = true),
  );
  return async () => settled;
}
