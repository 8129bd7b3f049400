// What the X server knows about the program's windows (xdotool, xwininfo).
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { sleep } from './program.js';

const run = promisify(execFile);

// The visible top-level windows of a process. xdotool exits 1 without a word when none matches,
// but fails with an X error when a window goes away while it walks the tree (a print window just
// closed): that search is made again rather than read as no window at all.
export async function visibleWindows(pid) {
  for (let attempt = 0; ; attempt += 1) {
    try {
      const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--pid', String(pid)]);
      return stdout.split('\n').filter(Boolean);
    } catch (error) {
      if (!error.stderr || attempt >= 4) return (error.stdout ?? '').split('\n').filter(Boolean);
      await sleep(100);
    }
  }
}

export async function windowTitle(id) {
  const { stdout } = await run('xdotool', ['getwindowname', id]);
  return stdout.replace(/\n$/, '');
}

// The window's inner size, as the X server has it.
export async function windowSize(id) {
  const { stdout } = await run('xwininfo', ['-id', id]);
  const read = (label) => Number(new RegExp(`${label}:\\s+(\\d+)`).exec(stdout)[1]);
  return { width: read('Width'), height: read('Height') };
}

// The visible window of a process with exactly that title, or undefined.
export async function visibleWindowTitled(pid, title) {
  for (const id of await visibleWindows(pid)) {
    if ((await windowTitle(id)) === title) return id;
  }
  return undefined;
}
