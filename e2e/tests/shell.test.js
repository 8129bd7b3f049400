// The web UI's frame in the real window: the start route, the theme and the active project
// across restarts, and a look at every theme at the wide and the narrow window width.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { THEMES } from '../support/fixtures.js';
import { Program, freshProfile, waitFor } from '../support/program.js';

const { By } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

let profile;
let program;
before(async () => {
  profile = await freshProfile();
  program = await Program.start(profile);
});
after(async () => {
  await program?.stop();
});

const script = (text, ...args) => program.driver.executeScript(text, ...args);

async function waitForFrame() {
  await waitFor(() => script('return !!document.querySelector(".dashboard-topbar")'), {
    what: 'the dashboard frame',
  });
  await program.waitForPaint();
}

async function chooseTheme(label) {
  await program.driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`)).click();
}

const selectedProject = () =>
  script('return document.querySelector("select[aria-label=\'Select active project\']").value');

test('"/" lands on "/docs" without a history entry for "/"', async () => {
  await waitForFrame();
  assert.deepEqual(await script('return [location.pathname, history.length]'), ['/docs', 1]);
  assert.match(await script('return document.querySelector(".topbar-breadcrumb").textContent'), /Documentation$/);
});

test('the display and monospace fonts come from the bundle', async () => {
  await waitForFrame();
  const loaded = await program.driver.executeAsyncScript(`
    const done = arguments[0];
    Promise.all([document.fonts.load('700 16px Syne'), document.fonts.load('400 13px "JetBrains Mono"')])
      .then(() => done([...document.fonts]
        .filter((face) => face.status === 'loaded')
        .map((face) => face.family.replace(/["']/g, ''))), (e) => done(String(e)));`);
  assert.ok(loaded.includes('Syne'), String(loaded));
  assert.ok(loaded.includes('JetBrains Mono'), String(loaded));
});

test('the chosen theme survives a restart', async () => {
  await waitForFrame();
  await chooseTheme('Vintage');
  assert.equal(await script('return document.documentElement.dataset.theme'), 'vintage');
  await program.restart();
  await waitForFrame();
  assert.deepEqual(
    await script(`return [document.documentElement.dataset.theme,
      document.documentElement.style.colorScheme,
      document.querySelector('button[aria-pressed="true"]').textContent]`),
    ['vintage', 'light', 'Vintage'],
  );
});

test('the active project survives a restart', async () => {
  for (const name of ['Alpha', 'Beta']) {
    const folderPath = path.join(profile.root, 'projects', name.toLowerCase());
    await mkdir(folderPath, { recursive: true });
    const answer = await program.invoke('create_project', { input: { name, folderPath } });
    assert.equal(answer.ok, true, JSON.stringify(answer.error));
  }
  await program.restart();
  await waitForFrame();
  const ids = await waitFor(
    async () => {
      const values = await script(`return [...document.querySelectorAll(
      "select[aria-label='Select active project'] option")].map((o) => o.value)`);
      return values.length === 2 ? values : undefined;
    },
    { what: 'both projects in the selector' },
  );
  assert.equal(await selectedProject(), ids[0]);

  const select = await program.driver.findElement(By.css("select[aria-label='Select active project']"));
  await select.findElement(By.css(`option[value="${ids[1]}"]`)).click();
  await waitFor(async () => (await selectedProject()) === ids[1], { what: 'Beta to become active' });

  await program.restart();
  await waitForFrame();
  await waitFor(async () => (await selectedProject()) === ids[1], { what: 'Beta after the restart' });
  assert.match(
    await script('return document.querySelector(".topbar-breadcrumb").textContent'),
    /^Beta \/ Documentation$/,
  );
});

test('screenshots of every theme at 1400 and 900 px', async () => {
  const window = program.driver.manage().window();
  for (const width of [1400, 900]) {
    await window.setRect({ width, height: 900 });
    // The sidebar's collapsed state is taken from the width when the frame mounts.
    await program.driver.navigate().refresh();
    await program.waitForBridge();
    await waitForFrame();
    assert.equal(await script('return window.innerWidth'), width);
    assert.equal(await script('return !!document.querySelector(".dashboard-layout-sidebar")'), width > 900);
    for (const [theme, label] of THEMES) {
      await chooseTheme(label);
      await waitFor(async () => (await script('return document.documentElement.dataset.theme')) === theme, {
        what: `the ${theme} theme`,
      });
      // Let the theme's colour transitions finish before the picture.
      await program.driver.sleep(500);
      await program.screenshot(path.join(artifacts, `shell-${theme}-${width}.png`));
    }
  }
  // Narrow, the opened sidebar floats over the page below the wrapped top bar.
  await program.driver.findElement(By.css('button[aria-label="Expand sidebar"]')).click();
  const [panelTop, topbarBottom] = await script(`return [
    document.querySelector('.dashboard-layout-sidebar').getBoundingClientRect().top,
    document.querySelector('.dashboard-topbar').getBoundingClientRect().bottom]`);
  assert.equal(Math.round(panelTop), Math.round(topbarBottom));
  await program.driver.sleep(300);
  await program.screenshot(path.join(artifacts, 'shell-mediterranean-900-sidebar.png'));
  await window.setRect({ width: 1400, height: 900 });
});
