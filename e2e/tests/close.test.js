import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import webdriver from 'selenium-webdriver';
import { createProject, projectFolder } from '../support/fixtures.js';
import { Program, waitFor } from '../support/program.js';
import { visibleWindows } from '../support/x11.js';
import { requestWindowClose } from '../support/x11_close.js';

let program;
before(async () => {
  program = await Program.start();
});
after(async () => {
  await program?.stop();
});

const gone = async (pid) => {
  const stat = await readFile(`/proc/${pid}/stat`, 'utf8').catch(() => '');
  return stat === '' || /\) [ZX] /.test(stat);
};

// Under WebDriver the page's leave question is answered "leave" by the driver itself, so what
// this shows is the road: the window's close reaches the page's beforeunload before it ends.
test('closing the window goes through the page, then the program ends', async () => {
  const [windowId] = await waitFor(
    async () => {
      const ids = await visibleWindows(program.pid);
      return ids.length === 1 ? ids : undefined;
    },
    { what: 'one visible window' },
  );
  await program.driver.executeScript(`
    window.addEventListener('beforeunload', (event) => {
      localStorage.setItem('vorlin-e2e-asked', 'yes');
      event.preventDefault();
      event.returnValue = 'unsaved';
    });`);
  await program.driver.findElement(webdriver.By.css('body')).click();

  const pid = program.pid;
  await requestWindowClose(windowId);
  await waitFor(() => gone(pid), { what: 'the program to end' });

  await program.restart();
  assert.equal(await program.driver.executeScript("return localStorage.getItem('vorlin-e2e-asked')"), 'yes');
});

// The watch's first scan of a large tree is still running when the window closes: the program
// does not wait for it, nor for anything else the backend was doing.
test('quitting while a watch is starting takes at most a second', async () => {
  const files = {};
  for (let i = 0; i < 4000; i += 1) files[`d${i % 40}/e${i}/doc.md`] = `# Doc ${i}\n`;
  const folder = await projectFolder(files);
  const project = await createProject(program, 'Large', folder);
  const [windowId] = await waitFor(
    async () => {
      const ids = await visibleWindows(program.pid);
      return ids.length === 1 ? ids : undefined;
    },
    { what: 'one visible window' },
  );
  await program.driver.executeScript(
    "window.__VORLIN_HOST__.invoke('watch_project', { projectId: arguments[0] }).catch(() => {});",
    project.id,
  );
  const pid = program.pid;
  const closedAt = Date.now();
  await requestWindowClose(windowId);
  await waitFor(() => gone(pid), { interval: 20, what: 'the program to end' });
  const took = Date.now() - closedAt;
  assert.ok(took <= 1000, `the program took ${took} ms to end`);
  await program.restart();
});
