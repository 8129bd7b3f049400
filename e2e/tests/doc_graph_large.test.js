// The Document Graph page on a generated project of 10,000 linked documents, in the real window:
// the layout ends, a node picked by its pixels opens its card, and the filter narrows the canvas.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { createProject } from '../support/fixtures.js';
import { decodePng } from '../support/png.js';
import { Program, waitFor } from '../support/program.js';

const { By } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const DOCUMENTS = 10000;
const name = (i) => `doc-${String(i).padStart(5, '0')}`;
const file = (i) => `part-${String(Math.floor(i / 100)).padStart(3, '0')}/${name(i)}.md`;

// Each document links to three others, so every one is connected.
async function linkedProject() {
  const root = await mkdtemp(path.join(process.env.VORLIN_E2E_TMP, 'large-graph-'));
  for (let part = 0; part < DOCUMENTS / 100; part += 1) {
    await mkdir(path.join(root, `part-${String(part).padStart(3, '0')}`));
  }
  const writes = [];
  for (let i = 0; i < DOCUMENTS; i += 1) {
    const targets = [(i + 1) % DOCUMENTS, (i * 7 + 3) % DOCUMENTS, (i * 13 + 5) % DOCUMENTS].filter((t) => t !== i);
    const links = targets.map((t) => `[${name(t)}](../${file(t)})`).join(', ');
    writes.push(writeFile(path.join(root, file(i)), `# ${name(i)}\n\nSee ${links}.\n`));
    if (writes.length === 500) await Promise.all(writes.splice(0));
  }
  await Promise.all(writes);
  return root;
}

let program;
const script = (body, ...args) => program.driver.executeScript(body, ...args);
const hasText = (text) => script('return document.body.innerText.includes(arguments[0])', text);

before(async () => {
  program = await Program.start();
  await createProject(program, 'Large graph', await linkedProject());
  // The window loads a page only when the program or the user asks: set the address, then reload.
  await program.driver.executeScript("history.replaceState(null, '', '/graph/docs')");
  await program.driver.navigate().refresh();
  await program.waitForBridge();
});

after(async () => {
  await program?.stop();
});

function parseHex(text) {
  const hex = text.trim().replace('#', '');
  return [0, 2, 4].map((at) => Number.parseInt(hex.slice(at, at + 2), 16));
}

// The canvas's accent-coloured pixels, and one of them well inside a disc (its neighbours 3 device
// pixels away are accent-coloured too) nearest the canvas centre, in CSS pixels.
async function accentPixels() {
  const rect = await script(
    'return document.querySelector(".doc-graph-canvas canvas").getBoundingClientRect().toJSON()',
  );
  const accent = parseHex(
    await script('return getComputedStyle(document.documentElement).getPropertyValue("--accent")'),
  );
  await program.waitForPaint();
  const image = decodePng(Buffer.from(await program.driver.takeScreenshot(), 'base64'));
  const ratio = image.width / (await script('return window.innerWidth'));
  const near = (x, y) => image.pixel(x, y).every((value, i) => Math.abs(value - accent[i]) <= 16);
  const left = Math.ceil(rect.left * ratio) + 3;
  const top = Math.ceil(rect.top * ratio) + 3;
  const right = Math.min(image.width, Math.floor((rect.left + rect.width) * ratio)) - 3;
  const bottom = Math.min(image.height, Math.floor((rect.top + rect.height) * ratio)) - 3;
  const centre = [(left + right) / 2, (top + bottom) / 2];
  let count = 0;
  let inside = null;
  let best = Infinity;
  for (let y = top; y < bottom; y += 1) {
    for (let x = left; x < right; x += 1) {
      if (!near(x, y)) continue;
      count += 1;
      const distance = Math.hypot(x - centre[0], y - centre[1]);
      if (distance < best && near(x - 3, y) && near(x + 3, y) && near(x, y - 3) && near(x, y + 3)) {
        best = distance;
        inside = { x: x / ratio, y: y / ratio };
      }
    }
  }
  return { count, inside };
}

test('10,000 linked documents: the layout ends, a node picked by its pixels opens its card, the filter narrows the canvas', async () => {
  const { driver } = program;
  await waitFor(() => hasText(`${DOCUMENTS} docs`), { what: 'the counts', timeout: 60000 });
  await waitFor(() => script('return !!document.querySelector(".doc-graph-canvas canvas")'), { what: 'the canvas' });
  await waitFor(async () => !(await hasText('simulating…')), {
    what: 'the layout to end',
    timeout: 100000,
    interval: 500,
  });

  // Closer in, so that single discs are large enough to pick.
  await script(`const canvas = document.querySelector('.doc-graph-canvas canvas');
    const rect = canvas.getBoundingClientRect();
    for (let i = 0; i < 12; i += 1) {
      canvas.dispatchEvent(new WheelEvent('wheel', { deltaY: -1, clientX: rect.left + rect.width / 2,
        clientY: rect.top + rect.height / 2, bubbles: true, cancelable: true }));
    }`);
  const shown = await accentPixels();
  await program.screenshot(path.join(artifacts, 'doc-graph-large.png'));
  assert.ok(shown.inside, `a disc to pick among ${shown.count} accent pixels`);
  await driver
    .actions({ async: true })
    .move({ x: Math.round(shown.inside.x), y: Math.round(shown.inside.y), origin: 'viewport' })
    .press()
    .release()
    .perform();
  await waitFor(() => script('return !!document.querySelector(".doc-graph-card--open .doc-graph-card-id")'), {
    what: 'the card of the picked node',
  });
  assert.match(
    await script('return document.querySelector(".doc-graph-card-id").textContent'),
    /^part-\d{3}\/doc-\d{5}\.md$/,
  );

  await driver.findElement(By.css('input[aria-label="Filter document graph by name"]')).sendKeys('doc-0004');
  // The filter is debounced; the nodes it misses fade to a tenth.
  await driver.sleep(600);
  const filtered = await accentPixels();
  await program.screenshot(path.join(artifacts, 'doc-graph-large-filtered.png'));
  assert.ok(filtered.count < shown.count / 5, `accent pixels ${shown.count} → ${filtered.count}`);
});
