// Real drags under Xvfb: a small GTK drag source (built with the program as a test tool) and
// xdotool moving the pointer. xdotool runs as a process of its own, so the source's main loop
// keeps answering the drag protocol while the pointer moves.
import { execFile, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { binary, waitFor } from './program.js';

const run = promisify(execFile);

export const dragSourceBinary =
  process.env.VORLIN_DRAG_SOURCE ?? path.join(path.dirname(binary), 'tests', 'tools', 'vorlin_drag_source');

export async function windowGeometry(id) {
  const { stdout } = await run('xdotool', ['getwindowgeometry', '--shell', id]);
  const read = (name) => Number(new RegExp(`^${name}=(-?\\d+)$`, 'm').exec(stdout)[1]);
  return { x: read('X'), y: read('Y'), width: read('WIDTH'), height: read('HEIGHT') };
}

// Starts the source at (x, y) offering the URIs; resolves once it is on screen.
export async function startDragSource(uris, { x, y }) {
  if (!existsSync(dragSourceBinary)) {
    throw new Error(`no drag source at ${dragSourceBinary}: build the program with the desktop on`);
  }
  const child = spawn(dragSourceBinary, [String(x), String(y), ...uris], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const lines = [];
  let buffered = '';
  child.stdout.on('data', (chunk) => {
    buffered += chunk;
    const parts = buffered.split('\n');
    buffered = parts.pop();
    lines.push(...parts);
  });
  let errors = '';
  child.stderr.on('data', (chunk) => (errors += chunk));
  const ready = await waitFor(async () => lines.find((line) => line.startsWith('ready ')), {
    what: `the drag source to show (${errors})`,
  });
  const [, sx, sy, width, height] = ready.split(' ').map(Number);
  return {
    centre: { x: sx + Math.floor(width / 2), y: sy + Math.floor(height / 2) },
    // "dropped" or "failed", once the drag has ended.
    outcome: () =>
      waitFor(async () => lines.find((line) => line === 'dropped' || line === 'failed'), {
        what: 'the drag to end',
      }),
    async stop() {
      if (child.exitCode !== null) return;
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      await exited;
    },
  };
}

function stepsBetween(from, to, count) {
  const moves = [];
  for (let i = 1; i <= count; i += 1) {
    const x = Math.round(from.x + ((to.x - from.x) * i) / count);
    const y = Math.round(from.y + ((to.y - from.y) * i) / count);
    moves.push('mousemove', String(x), String(y), 'sleep', '0.03');
  }
  return moves;
}

// Presses on the source and carries the pointer to the target, keeping the button down.
export async function pressAndCarry(from, to) {
  await run('xdotool', [
    'mousemove',
    String(from.x),
    String(from.y),
    'sleep',
    '0.2',
    'mousedown',
    '1',
    'sleep',
    '0.2',
    ...stepsBetween(from, { x: from.x - 20, y: from.y }, 4),
    ...stepsBetween({ x: from.x - 20, y: from.y }, to, 25),
    'sleep',
    '0.3',
  ]);
}

// A few small moves over the target, then the release.
export async function wiggleAndRelease(at) {
  await run('xdotool', [
    ...stepsBetween(at, { x: at.x + 12, y: at.y + 8 }, 4),
    ...stepsBetween({ x: at.x + 12, y: at.y + 8 }, at, 4),
    'sleep',
    '0.3',
    'mouseup',
    '1',
  ]);
}
