import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { test } from 'node:test';
import { binary, freshProfile, programEnv } from '../support/program.js';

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
