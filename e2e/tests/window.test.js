import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { Program, waitFor } from '../support/program.js';
import { visibleWindows, windowSize, windowTitle } from '../support/x11.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

let program;
let windowId;
before(async () => {
  program = await Program.start();
  [windowId] = await waitFor(
    async () => {
      const ids = await visibleWindows(program.pid);
      return ids.length === 1 ? ids : undefined;
    },
    { what: 'one visible window' },
  );
});
after(async () => {
  await program?.stop();
});

test('the window opens titled "Vorlin" at 1400 × 900', async () => {
  assert.equal(await windowTitle(windowId), 'Vorlin');
  assert.deepEqual(await windowSize(windowId), { width: 1400, height: 900 });
  const rect = await program.driver.manage().window().getRect();
  assert.deepEqual([rect.width, rect.height], [1400, 900]);

  await program.waitForPaint();
  await program.screenshot(path.join(artifacts, 'main-window.png'));
});

test('the window cannot be made smaller than 900 × 600, but larger', async () => {
  const window = program.driver.manage().window();
  await window.setRect({ width: 500, height: 300 });
  const small = await window.getRect();
  assert.deepEqual([small.width, small.height], [900, 600]);
  assert.deepEqual(await windowSize(windowId), { width: 900, height: 600 });

  await window.setRect({ width: 1600, height: 1000 });
  const large = await window.getRect();
  assert.deepEqual([large.width, large.height], [1600, 1000]);

  await window.setRect({ width: 1400, height: 900 });
});

test('the page is the host page of the embedded web files', async () => {
  const page = await program.driver.executeAsyncScript(`
    const done = arguments[0];
    Promise.all([fetch('/'), fetch('/docs/some/route')])
      .then((answers) => Promise.all(answers.map(async (r) => ({
        status: r.status, type: r.headers.get('content-type'),
        policy: r.headers.get('content-security-policy'), text: await r.text() }))))
      .then((answers) => done({ href: location.href, answers }), (e) => done(String(e)));`);
  // The web UI's own router may have moved on from "/" (to "/docs").
  assert.match(page.href, /^vorlin:\/\/localhost\//);
  const built = await readFile(path.join(here, '../../client/dist/index.html'), 'utf8');
  for (const answer of page.answers) {
    assert.equal(answer.status, 200);
    assert.match(answer.type, /^text\/html/);
    assert.equal(answer.text, built);
    assert.match(answer.policy, /(^|; )script-src 'self'/);
  }
  // The bundle the page names came from the table too, and it ran.
  const text = await program.driver.executeScript('return document.body.innerText');
  assert.match(text, /vorlin/i);
});

test('the title stays "Vorlin" whatever the page calls itself', async () => {
  await program.driver.executeScript('document.title = "Something else"');
  const answer = await program.invoke('plugin:window|set_title', { title: 'Renamed' });
  assert.equal(answer.ok, false);
  assert.equal(await windowTitle(windowId), 'Vorlin');
});

test('the page-zoom shortcuts do not zoom the page', async () => {
  const measure = () => program.driver.executeScript('return [window.innerWidth, window.devicePixelRatio]');
  const before = await measure();
  const { Key } = webdriver;
  await program.driver.findElement(webdriver.By.css('body')).click();
  for (const key of ['=', '+', '-', '0']) {
    await program.driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();
  }
  await program.driver.actions().keyDown(Key.CONTROL).scroll(10, 10, 0, -300).keyUp(Key.CONTROL).perform();
  assert.deepEqual(await measure(), before);
});
