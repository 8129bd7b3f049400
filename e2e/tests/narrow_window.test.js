// The window at its smallest width: a document keeps a readable measure in every theme, in the
// normal view and while editing.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { THEMES, createProject, projectFolder } from '../support/fixtures.js';
import { Program, waitFor } from '../support/program.js';

const { By } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const PARAGRAPH = 'A paragraph long enough to wrap over several lines when the window is narrow. '.repeat(4);
const README = `# Reading at the smallest width\n\n${PARAGRAPH}\n\n## Second heading\n\n${PARAGRAPH}\n\n### Third\n\nEnd.\n`;
const MIN_MEASURE = 400;

let program;
const script = (body, ...args) => program.driver.executeScript(body, ...args);

// The width of the first paragraph of the rendered document in the given container.
const paragraphWidth = (within) =>
  script('return document.querySelector(arguments[0] + " .markdown-body p")?.getBoundingClientRect().width ?? -1', within);

// Scrolls the paragraph into the middle of the window, so that the picture shows the text.
async function showParagraph(within) {
  await script('document.querySelector(arguments[0] + " .markdown-body p").scrollIntoView({ block: "center" })', within);
  await program.waitForPaint();
}

before(async () => {
  program = await Program.start();
  await createProject(program, 'Narrow', await projectFolder({ 'README.md': README }));
  await program.driver.manage().window().setRect({ width: 900, height: 700 });
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(() => script('return !!document.querySelector(".markdown-body p")'), { what: 'the rendered document' });
  assert.equal(await script('return window.innerWidth'), 900);
});

after(async () => {
  await program?.stop();
});

test('at 900 px the text keeps its measure in every theme, with the map above it, reading and editing', async () => {
  const { driver } = program;
  for (const [theme, label] of THEMES) {
    await driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`)).click();
    await waitFor(async () => (await script('return document.documentElement.dataset.theme')) === theme,
      { what: `the ${theme} theme` });
    await driver.sleep(400);
    const width = await paragraphWidth('.markdown-content-shell');
    assert.ok(width >= MIN_MEASURE, `${theme}: the paragraph is ${width} px wide`);
    const [mapBottom, textTop] = await script(`return [
      document.querySelector('.markdown-document-map').getBoundingClientRect().bottom,
      document.querySelector('.markdown-view-document').getBoundingClientRect().top]`);
    assert.ok(mapBottom <= textTop, `${theme}: the map (bottom ${mapBottom}) lies above the text (top ${textTop})`);
    await showParagraph('.markdown-content-shell');
    await program.screenshot(path.join(artifacts, `narrow-900-${theme}.png`));
  }

  await driver.findElement(By.xpath('//button[normalize-space()="Edit Markdown"]')).click();
  await waitFor(() => script('return !!document.querySelector(".markdown-editor-preview .markdown-body p")'),
    { what: 'the editor with its rendered pane' });
  for (const [theme, label] of THEMES) {
    await driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`)).click();
    await waitFor(async () => (await script('return document.documentElement.dataset.theme')) === theme,
      { what: `the ${theme} theme` });
    await driver.sleep(400);
    const width = await paragraphWidth('.markdown-editor-preview');
    assert.ok(width >= MIN_MEASURE, `${theme}, editing: the paragraph is ${width} px wide`);
    await showParagraph('.markdown-editor-preview');
    await program.screenshot(path.join(artifacts, `narrow-900-editor-${theme}.png`));
  }
});
