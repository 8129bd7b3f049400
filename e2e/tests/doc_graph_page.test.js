// The Document Graph page in the real window: counts, a drawn canvas, the layout ending, a node
// picked by its pixels, and the preview it opens.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { createProject, projectFolder } from '../support/fixtures.js';
import { decodePng } from '../support/png.js';
import { Program, waitFor } from '../support/program.js';

const { By, Key } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const FILES = {
  'guide.md': '# Guide\n\nSee the [notes](notes.md) and [[howto]].\n',
  'notes.md': '# Notes\n\nBack to the [guide](guide.md).\n',
  'howto.md': '# How to\n\nThe steps.\n',
  'lonely.md': '# Lonely\n\nNo links.\n',
};
const HEADINGS = { 'guide.md': 'Guide', 'notes.md': 'Notes', 'howto.md': 'How to' };

let program;
const script = (body, ...args) => program.driver.executeScript(body, ...args);
const search = () => script('return location.search');
const dialogLabel = () => script('return document.querySelector("[role=dialog]")?.getAttribute("aria-label") ?? null');
const dialogHeading = () =>
  script('return document.querySelector("[role=dialog] .markdown-body h1")?.textContent ?? null');
const hasText = (text) => script('return document.body.innerText.includes(arguments[0])', text);

before(async () => {
  program = await Program.start();
  await createProject(program, 'Graph page', await projectFolder(FILES));
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  // The start page opens its default document first; a click before that settles can be undone by it.
  await waitFor(
    () => script('return location.pathname.startsWith("/docs/") && !!document.querySelector(".markdown-body h1")'),
    { what: 'the default document' },
  );
});

after(async () => {
  await program?.stop();
});

async function pressEscape() {
  await program.driver.actions({ async: true }).sendKeys(Key.ESCAPE).perform();
}

async function expectPreviewClosesWithEscape(id) {
  await waitFor(async () => (await dialogLabel()) === `Document ${id}`, { what: `the preview of ${id}` });
  await waitFor(async () => (await dialogHeading()) === HEADINGS[id], { what: `${id} rendered in the preview` });
  assert.equal(new URLSearchParams(await search()).get('doc'), id);
  await pressEscape();
  await waitFor(async () => (await dialogLabel()) === null, { what: 'the preview to close' });
  await waitFor(async () => !new URLSearchParams(await search()).has('doc'), { what: 'the URL to lose "doc"' });
}

function parseHex(text) {
  const hex = text.trim().replace('#', '');
  return [0, 2, 4].map((at) => Number.parseInt(hex.slice(at, at + 2), 16));
}

// The centre of the largest patch of accent-coloured pixels inside the canvas, in CSS pixels.
function accentPatchCentre(image, rect, ratio, accent) {
  const near = (x, y) => image.pixel(x, y).every((value, i) => Math.abs(value - accent[i]) <= 16);
  const left = Math.ceil(rect.left * ratio);
  const top = Math.ceil(rect.top * ratio);
  const right = Math.min(image.width, Math.floor((rect.left + rect.width) * ratio));
  const bottom = Math.min(image.height, Math.floor((rect.top + rect.height) * ratio));
  const seen = new Set();
  let best = [];
  for (let y = top; y < bottom; y += 1) {
    for (let x = left; x < right; x += 1) {
      const key = y * image.width + x;
      if (seen.has(key) || !near(x, y)) continue;
      const patch = [];
      const stack = [[x, y]];
      seen.add(key);
      while (stack.length > 0) {
        const [px, py] = stack.pop();
        patch.push([px, py]);
        for (const [nx, ny] of [
          [px + 1, py],
          [px - 1, py],
          [px, py + 1],
          [px, py - 1],
        ]) {
          const next = ny * image.width + nx;
          if (nx < left || nx >= right || ny < top || ny >= bottom || seen.has(next) || !near(nx, ny)) continue;
          seen.add(next);
          stack.push([nx, ny]);
        }
      }
      if (patch.length > best.length) best = patch;
    }
  }
  if (best.length === 0) return null;
  const sum = best.reduce(([sx, sy], [px, py]) => [sx + px, sy + py], [0, 0]);
  return { x: sum[0] / best.length / ratio, y: sum[1] / best.length / ratio, size: best.length };
}

// Waits for the layout to end; answers the centre of the largest accent patch on the canvas, a
// node's disc.
async function nodeByPixels(shotName) {
  const { driver } = program;
  await waitFor(() => script('return !!document.querySelector(".doc-graph-canvas canvas")'), { what: 'the canvas' });
  await waitFor(async () => !(await hasText('simulating…')), { what: 'the layout to end', timeout: 30000 });
  await program.waitForPaint();

  const rect = await script(
    'return document.querySelector(".doc-graph-canvas canvas").getBoundingClientRect().toJSON()',
  );
  const accent = parseHex(
    await script('return getComputedStyle(document.documentElement).getPropertyValue("--accent")'),
  );
  const shot = Buffer.from(await driver.takeScreenshot(), 'base64');
  await program.screenshot(path.join(artifacts, shotName));
  const image = decodePng(shot);
  const ratio = image.width / (await script('return window.innerWidth'));
  const centre = accentPatchCentre(image, rect, ratio, accent);
  assert.ok(centre, 'accent-coloured node pixels on the canvas');
  assert.ok(centre.size > 50, `a node disc, not a stray pixel (${centre.size} pixels)`);
  return centre;
}

// Clicks at a point of the viewport; answers the id of the node whose card that opens.
async function clickNodeAt(point) {
  await program.driver
    .actions({ async: true })
    .move({ x: Math.round(point.x), y: Math.round(point.y), origin: 'viewport' })
    .press()
    .release()
    .perform();
  await waitFor(() => script('return !!document.querySelector(".doc-graph-card--open .doc-graph-card-id")'), {
    what: 'the detail card of the clicked node',
  });
  return script('return document.querySelector(".doc-graph-card-id")?.textContent');
}

// Clicks the node whose disc is the largest accent patch on the canvas; answers its id.
async function clickNodeByPixels(shotName) {
  return clickNodeAt(await nodeByPixels(shotName));
}

test('the sidebar opens the graph; a node picked on the canvas opens its preview, and Escape closes it', async () => {
  const { driver } = program;
  await (await driver.findElement(By.xpath('//nav//a[normalize-space()="Doc Graph"]'))).click();
  await waitFor(async () => (await script('return location.pathname')) === '/graph/docs', { what: 'the graph route' });
  for (const count of ['4 docs', '3 links', '1 orphans']) {
    await waitFor(() => hasText(count), { what: `the count "${count}"` });
  }
  const id = await clickNodeByPixels('doc-graph.png');
  assert.ok(Object.hasOwn(HEADINGS, id), `a connected document (${id})`);
  await (await driver.findElement(By.xpath('//button[normalize-space()="Open in viewer →"]'))).click();
  await expectPreviewClosesWithEscape(id);
  assert.equal(await script('return location.pathname'), '/graph/docs');
});

test('a pan drags the drawn graph along, and the node drawn there is the one under the pointer', async () => {
  const before = await nodeByPixels('doc-graph-before-pan.png');
  const rect = await script(
    'return document.querySelector(".doc-graph-canvas canvas").getBoundingClientRect().toJSON()',
  );
  // From empty space below the nodes, in a few moves, as a hand drags.
  const from = { x: Math.round(rect.left + rect.width / 2), y: Math.round(rect.top + rect.height - 20) };
  const actions = program.driver
    .actions({ async: true })
    .move({ ...from, origin: 'viewport' })
    .press();
  for (const step of [1, 2, 3]) actions.move({ x: from.x + 20 * step, y: from.y - 10 * step, origin: 'viewport' });
  await actions.release().perform();
  await program.waitForPaint();
  const after = await nodeByPixels('doc-graph-after-pan.png');
  assert.ok(
    Math.abs(after.x - before.x - 60) <= 2 && Math.abs(after.y - before.y + 30) <= 2,
    `the disc moved by (60, -30): from (${before.x}, ${before.y}) to (${after.x}, ${after.y})`,
  );
  assert.ok(Object.hasOwn(HEADINGS, await clickNodeAt(after)), 'the node drawn at its new place is clicked');
});

test('opening the graph with a "doc" query shows that preview at once; Escape closes it', async () => {
  // The window loads pages only when asked: start the page afresh at that address, as a reload.
  await script("history.replaceState(null, '', '/graph/docs?doc=notes.md')");
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await expectPreviewClosesWithEscape('notes.md');
  await waitFor(() => hasText('4 docs'), { what: 'the page behind the preview' });
  assert.equal(await dialogLabel(), null);
});

test('choosing another project closes the card of the last one', async () => {
  const other = await createProject(
    program,
    'Other graph',
    await projectFolder({
      'one.md': '# One\n\n[two](two.md)\n',
      'two.md': '# Two\n\n[one](one.md)\n',
    }),
  );
  // The window loads a page only when the program or the user asks: set the address, then reload.
  await program.driver.executeScript("history.replaceState(null, '', '/graph/docs')");
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(() => hasText('4 docs'), { what: "the first project's graph" });
  const id = await clickNodeByPixels('doc-graph-before-switch.png');
  assert.ok(Object.hasOwn(HEADINGS, id), `a node of the first project (${id})`);

  const select = await program.driver.findElement(By.css("select[aria-label='Select active project']"));
  await select.findElement(By.css(`option[value="${other.id}"]`)).click();
  await waitFor(() => hasText('2 docs'), { what: "the other project's graph" });
  await waitFor(() => script('return !document.querySelector(".doc-graph-card--open")'), { what: 'the card to close' });
  await program.driver.sleep(300);
  assert.equal(await script('return document.querySelector(".doc-graph-card-id")?.textContent ?? null'), null);
  assert.equal(await hasText('Open in viewer →'), false);
  await program.screenshot(path.join(artifacts, 'doc-graph-after-switch.png'));
});
