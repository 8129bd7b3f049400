import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Program } from '../support/program.js';

let program;
before(async () => {
  program = await Program.start();
});
after(async () => {
  await program?.stop();
});

test('local storage survives a restart; session storage starts empty', async () => {
  await program.driver.executeScript(`
    localStorage.setItem('vorlin-e2e-theme', 'dark');
    sessionStorage.setItem('vorlin-e2e-history', '["a.md"]');`);
  await program.restart();
  assert.deepEqual(
    await program.driver.executeScript(
      `return [localStorage.getItem('vorlin-e2e-theme'),
               sessionStorage.getItem('vorlin-e2e-history')]`,
    ),
    ['dark', null],
  );
});
