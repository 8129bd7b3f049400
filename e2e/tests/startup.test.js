import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { test } from 'node:test';
import { Program, binary, freshProfile, hasGpuRenderNode, programEnv } from '../support/program.js';

const runWithout = (env) =>
  new Promise((resolve, reject) => {
    const child = spawn(binary, [], { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk) => (stdout += chunk));
    child.stderr.on('data', (chunk) => (stderr += chunk));
    child.on('error', reject);
    child.on('exit', (code) => resolve({ code, stdout, stderr }));
  });

test('without a display the program exits with 101 and says why on standard error', async () => {
  const env = programEnv(await freshProfile());
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const { code, stdout, stderr } = await runWithout(env);
  assert.equal(code, 101);
  assert.match(stderr, /^error while running Vorlin: cannot open display/m);
  assert.equal(stdout, '');
});

const CPU_PAINTING = 'WEBKIT_SKIA_ENABLE_CPU_RENDERING';

// The variable as the program's web process has it: WebKit reads it there and in the program.
async function webProcessPainting(pid) {
  const children = (await readFile(`/proc/${pid}/task/${pid}/children`, 'utf8')).trim().split(/\s+/);
  for (const child of children) {
    const command = await readFile(`/proc/${child}/cmdline`, 'utf8').catch(() => '');
    if (!command.split('\0')[0].endsWith('WebKitWebProcess')) continue;
    const environment = (await readFile(`/proc/${child}/environ`, 'utf8')).split('\0');
    const entry = environment.find((line) => line.startsWith(`${CPU_PAINTING}=`));
    return entry === undefined ? null : entry.slice(CPU_PAINTING.length + 1);
  }
  throw new Error('no web process');
}

// Composited by the CPU, the background's endless drift would redraw the window every frame, its
// blur would slow the start's frames, and the panels' backdrop blur would be drawn again beneath
// every change.
test('without a GPU the page is painted on the CPU unless the user chose otherwise, and its background stays still', async (t) => {
  if (await hasGpuRenderNode()) return t.skip('this machine has a GPU render node');
  const cases = [
    { label: 'not set', env: {}, expected: '1' },
    { label: 'turned off by the user', env: { [CPU_PAINTING]: '0' }, expected: '0' },
  ];
  for (const { label, env, expected } of cases) {
    if (label === 'not set' && process.env[CPU_PAINTING] !== undefined) continue;
    const profile = await freshProfile();
    Object.assign(profile.env, env);
    const program = await Program.start(profile);
    try {
      await program.waitForPaint();
      assert.equal(await webProcessPainting(program.pid), expected, label);
      const drifts = await program.driver.executeScript(
        `return [...document.querySelectorAll('.ambient-orb')].flatMap((orb) => {
           const style = getComputedStyle(orb);
           return [style.animationName, style.filter];
         })`,
      );
      assert.ok(drifts.length > 0, 'the background orbs');
      assert.deepEqual(
        drifts.filter((name) => name !== 'none'),
        [],
        label,
      );
      const blurs = await program.driver.executeScript(
        `return [...document.querySelectorAll('.sidebar, .dashboard-topbar, .glass-panel')].map((panel) => {
           const style = getComputedStyle(panel);
           return style.backdropFilter || style.webkitBackdropFilter;
         })`,
      );
      assert.ok(blurs.length > 0, 'the panels');
      assert.deepEqual(
        blurs.filter((filter) => filter !== 'none'),
        [],
        label,
      );
    } finally {
      await program.stop();
    }
  }
});
