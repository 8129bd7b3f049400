// The browser setting's screens: reachable in a plain browser engine against a dashboard server,
// and never reachable or loaded in the desktop program.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { startDashboardServer } from '../support/dashboard_server.js';
import { createProject, projectFolder } from '../support/fixtures.js';
import { miniBrowserAvailable, startMiniBrowser } from '../support/minibrowser.js';
import { decodePng } from '../support/png.js';
import { Program, waitFor } from '../support/program.js';

const { By } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

// The chunks of the dashboard screens, by the module names the build gives them.
const SERVER_CHUNKS =
  /\/(WorkSessionPage|FeaturesPage|GitActivityPage|FeatureGraphPage|FileGraphPage|ProjectServerSections|AiAssistPanel|serverPanels)-[^/]*\.(js|css)$/;

describe('in the desktop program', () => {
  let program;
  const script = (body, ...args) => program.driver.executeScript(body, ...args);

  before(async () => {
    program = await Program.start();
    await createProject(program, 'Routes', await projectFolder({ 'README.md': '# Readme\n\nHello.\n' }));
    await program.driver.navigate().refresh();
    await program.waitForBridge();
    await waitFor(() => script('return !!document.querySelector(".markdown-body h1")'), {
      what: 'the default document',
    });
  });

  after(async () => {
    await program?.stop();
  });

  test('"/" lands on /docs, the navigation has no dashboard screens, and none of their chunks loads', async () => {
    const links = await script(
      'return [...document.querySelectorAll(".sidebar-nav a")].map((link) => link.textContent)',
    );
    assert.deepEqual(links, ['Projects', 'Docs', 'Doc Graph']);
    for (const label of ['Projects', 'Doc Graph', 'Docs']) {
      await program.driver
        .findElement(By.xpath(`//nav[contains(@class,"sidebar-nav")]//a[normalize-space()="${label}"]`))
        .click();
      await waitFor(() => script('return document.body.innerText.trim() !== ""'), { what: label });
    }
    await waitFor(() => script('return !!document.querySelector(".markdown-body h1")'), { what: 'the document again' });
    await script('history.pushState(null, "", "/"); dispatchEvent(new PopStateEvent("popstate"))');
    await waitFor(() => script('return location.pathname.startsWith("/docs")'), { what: '"/" to redirect to /docs' });
    // A custom scheme's loads are not in the resource timing; the build's loader leaves a link for
    // each style sheet and module it preloads with a chunk.
    const loaded = await script(
      'return [...document.querySelectorAll("link[href], script[src]")].map((node) => node.href || node.src)',
    );
    assert.ok(
      loaded.some((name) => /\/DocGraphPage-/.test(name)),
      `the graph page chunk was loaded: ${loaded.join(' ')}`,
    );
    assert.deepEqual(
      loaded.filter((name) => SERVER_CHUNKS.test(name)),
      [],
    );
  });
});

describe('in a browser against the dashboard server', async () => {
  const available = await miniBrowserAvailable();
  let server;
  let browser;
  const script = (body, ...args) => browser.driver.executeScript(body, ...args);
  const hasText = (text) => script('return document.body.innerText.includes(arguments[0])', text);

  before(async () => {
    if (!available) return;
    server = await startDashboardServer();
    browser = await startMiniBrowser();
    await browser.driver.manage().window().setRect({ width: 1400, height: 900 });
  });

  after(async () => {
    await browser?.stop();
    await server?.close();
  });

  test(
    'the Work Session page shows the focus feature, its next step and the progress log',
    { skip: !available },
    async () => {
      await browser.driver.get(`${server.url}/`);
      await waitFor(() => hasText('Start from one feature, one next step'), { what: 'the Work Session page' });
      await waitFor(() => hasText('Finish the search index'), { what: 'the next action' });
      await waitFor(() => hasText('Indexed the docs'), { what: 'the latest session' });
      assert.equal(
        await script('return document.querySelector("select[aria-label=\'Select active feature\']").value'),
        'F-2',
      );
      await browser.driver.sleep(300);
      await writeScreenshot('browser-work-session.png');
    },
  );

  test('the Features page edits a feature and the server receives it', { skip: !available }, async () => {
    await browser.driver.get(`${server.url}/features?feature=F-3`);
    await waitFor(() => hasText('Manage tracked features without leaving the dashboard.'), {
      what: 'the Features page',
    });
    const name = await waitFor(() => browser.driver.findElement(By.css('form[aria-label="Feature editor"] input')));
    await waitFor(async () => (await name.getAttribute('value')) === 'Export', { what: 'the form to fill' });
    await name.clear();
    await name.sendKeys('Export to HTML');
    await browser.driver.findElement(By.xpath('//button[normalize-space()="Save F-3"]')).click();
    await waitFor(() => hasText('Saved F-3 successfully.'), { what: 'the saved notice' });
    const put = server.state.requests.find((request) => request.method === 'PUT');
    assert.equal(put.path, '/api/features/F-3');
    assert.match(put.query, /projectId=demo/);
    assert.equal(JSON.parse(put.body).name, 'Export to HTML');
    await writeScreenshot('browser-features.png');
  });

  // Pixels of a colour inside the canvas: the node discs and squares the page drew.
  async function pixelsOf(colour) {
    const shot = Buffer.from(await browser.driver.takeScreenshot(), 'base64');
    const image = decodePng(shot);
    const box = await script(
      'const r = document.querySelector(".doc-graph-canvas canvas").getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom, devicePixelRatio];',
    );
    const [left, top, right, bottom, ratio] = box;
    let count = 0;
    for (let y = Math.ceil(top * ratio); y < Math.floor(bottom * ratio); y += 2) {
      for (let x = Math.ceil(left * ratio); x < Math.floor(right * ratio); x += 2) {
        if (image.pixel(x, y).every((value, i) => Math.abs(value - colour[i]) <= 12)) count += 1;
      }
    }
    return count;
  }

  for (const [route, title, colours] of [
    ['graph/deps', 'Feature Dependency DAG', { done: [0x22, 0xc5, 0x5e], fail: [0xef, 0x44, 0x44] }],
    ['graph/files', 'File ↔ Feature Relations', { file: [0x3b, 0x82, 0xf6], 'in-progress': [0xf5, 0x9e, 0x0b] }],
  ]) {
    test(`the ${title} page draws its nodes`, { skip: !available }, async () => {
      await browser.driver.get(`${server.url}/${route}`);
      await waitFor(() => hasText(title), { what: title });
      await waitFor(async () => !(await hasText('simulating…')), { what: 'the layout to end', timeout: 40000 });
      await browser.driver.sleep(400);
      for (const [name, colour] of Object.entries(colours)) {
        const count = await pixelsOf(colour);
        assert.ok(count > 10, `${name} nodes drawn on ${route} (${count} pixels)`);
      }
      await writeScreenshot(`browser-${route.replace('/', '-')}.png`);
    });
  }

  test('the activity heatmap counts the commits', { skip: !available }, async () => {
    await browser.driver.get(`${server.url}/graph/activity`);
    await waitFor(() => hasText('All commits (12)'), { what: 'the commit list' });
    await writeScreenshot('browser-activity.png');
  });

  async function writeScreenshot(name) {
    const { writeFile, mkdir } = await import('node:fs/promises');
    await mkdir(artifacts, { recursive: true });
    await writeFile(path.join(artifacts, name), Buffer.from(await browser.driver.takeScreenshot(), 'base64'));
  }
});
