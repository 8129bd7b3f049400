import assert from 'node:assert/strict';
import { mkdir, mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { createProject } from '../support/fixtures.js';
import { Program, freshProfile, waitFor } from '../support/program.js';

// A generated project of 20,000 documents in 100 folders, about 40 MB of text: the page must show
// its default document and tree at once and search the texts without holding up typing. The
// backend holds the texts and searches them; the page fetches none.
const FOLDERS = 100;
const PER_FOLDER = 200;
const COUNT = FOLDERS * PER_FOLDER;
const filler = Array.from(
  { length: 24 },
  (_, i) => `Line ${i} of generated text about folders, files and searching.`,
).join('\n');
const token = (n) => `zq${String(n).padStart(8, '0')}`;
const docPath = (n) =>
  `part-${String(Math.floor(n / PER_FOLDER)).padStart(3, '0')}/doc-${String(n).padStart(5, '0')}.md`;
const LAST = COUNT - 1;
const WORD_IN_LAST = 'quasarvortex';
const WORD_WRITTEN_LATER = 'nebulawhisk';

let program;
let folder;

async function generateProject() {
  const root = await mkdtemp(path.join(process.env.VORLIN_E2E_TMP, 'large-'));
  for (let folder = 0; folder < FOLDERS; folder += 1) {
    await mkdir(path.join(root, `part-${String(folder).padStart(3, '0')}`));
  }
  const writes = [];
  for (let n = 0; n < COUNT; n += 1) {
    const extra = n === LAST ? `\nThe last one mentions ${WORD_IN_LAST}.\n` : '';
    writes.push(
      writeFile(path.join(root, docPath(n)), `# Document ${n}\n\n${filler}\n\nIts token is ${token(n)}.\n${extra}`),
    );
    if (writes.length === 500) await Promise.all(writes.splice(0));
  }
  await Promise.all(writes);
  await writeFile(path.join(root, 'README.md'), '# Large project\n\nStart here.\n');
  await writeFile(path.join(root, 'zzz-last.md'), '# The last row\n');
  return root;
}

const input = () => program.driver.findElement({ css: 'input[aria-label="Quick search documents"]' });
const searchState = () =>
  program.driver.executeScript('return document.querySelector(".docs-search-button")?.dataset.searchState');
const firstResult = () =>
  program.driver.executeScript(
    'return document.querySelector("[data-quick-search-index=\\"0\\"]")?.textContent ?? null',
  );
const statusLine = () =>
  program.driver.executeScript('return document.querySelector("[role=status]")?.textContent ?? ""');

before(async () => {
  folder = await generateProject();
  program = await Program.start(await freshProfile());
  await program.driver.manage().setTimeouts({ script: 120000 });
  await createProject(program, 'Large', folder);
});

after(async () => {
  await program?.stop();
});

test('the default document shows while the texts are still being read', async () => {
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(async () => (await searchState()) === 'ready', { timeout: 90000, what: 'the texts to be read' });
  // The page marks when its first document was on screen and when the search had every text.
  const [shown, ready] = await program.driver.executeScript(`
    return ['vorlin:document-shown', 'vorlin:search-ready'].map((name) => performance.getEntriesByName(name)[0]?.startTime);`);
  assert.ok(shown > 0 && ready > 0, `marks ${shown} ${ready}`);
  assert.ok(shown < ready, `the document showed at ${shown} ms, the texts were in at ${ready} ms`);
  assert.equal(
    await program.driver.executeScript('return document.querySelector(".markdown-body h1")?.textContent'),
    'Large project',
  );
  assert.ok(
    await program.driver.executeScript('return document.querySelectorAll(".file-tree-row").length < 300'),
    'only the rows in view are drawn',
  );
});

test('quick search finds a word of the last document', async () => {
  await program.driver.executeScript('document.querySelector(".docs-search-button").click()');
  await waitFor(async () => (await statusLine()).includes(`${COUNT + 2} documents indexed`), { what: 'the dialog' });
  await (await input()).sendKeys(WORD_IN_LAST);
  await waitFor(async () => (await firstResult())?.includes(docPath(LAST)), { what: 'the last document as a result' });
  assert.match(await statusLine(), /^1 matches/);
});

test('a hundred results draw only the rows in view, and the arrows bring the selected one into view', async () => {
  const field = await input();
  await program.driver.executeScript('arguments[0].select()', field);
  await field.sendKeys('generated');
  await waitFor(async () => (await statusLine()).startsWith('100+ matches'), { what: 'a hundred results' });
  // Which rows are drawn, the selected one, and whether it lies wholly in the list's view.
  const rows = () =>
    program.driver.executeScript(`
      const list = document.querySelector('.quick-search-results').getBoundingClientRect();
      const drawn = [...document.querySelectorAll('[data-quick-search-index]')];
      const selected = drawn.find((row) => row.getAttribute('aria-selected') === 'true');
      const box = selected?.getBoundingClientRect();
      return {
        drawn: drawn.map((row) => Number(row.dataset.quickSearchIndex)),
        selected: selected ? Number(selected.dataset.quickSearchIndex) : null,
        inView: Boolean(box && box.top >= list.top - 1 && box.bottom <= list.bottom + 1),
      };`);
  const first = await rows();
  assert.equal(first.selected, 0);
  assert.ok(first.inView && first.drawn.length < 40, `drawn ${first.drawn.length} rows`);
  await field.sendKeys('\uE013'); // ArrowUp wraps to the last result
  await waitFor(
    async () => {
      const now = await rows();
      return now.selected === 99 && now.inView && !now.drawn.includes(0);
    },
    { what: 'the last result drawn and in view' },
  );
  await field.sendKeys('\uE015'); // ArrowDown wraps to the first again
  await waitFor(
    async () => {
      const now = await rows();
      return now.selected === 0 && now.inView;
    },
    { what: 'the first result drawn and in view' },
  );
});

test('the first answer after an empty list draws only the rows in view, not all of them first', async () => {
  const field = await input();
  await program.driver.executeScript('arguments[0].select()', field);
  await field.sendKeys('zzqqxxnothing');
  await waitFor(async () => (await statusLine()).startsWith('0 matches'), { what: 'an empty list' });
  // Rows drawn and taken away again within the answer count as drawn.
  await program.driver.executeScript(`
    const seen = (window.__firstAnswerRows = { removed: 0 });
    const rowsIn = (node) => node.nodeType !== 1 ? 0
      : node.matches('[data-quick-search-index]') ? 1 : node.querySelectorAll('[data-quick-search-index]').length;
    new MutationObserver((records) => {
      for (const record of records) for (const node of record.removedNodes) seen.removed += rowsIn(node);
    }).observe(document.querySelector('.quick-search-results'), { childList: true, subtree: true });`);
  await program.driver.executeScript('arguments[0].select()', field);
  await field.sendKeys('generated');
  await waitFor(async () => (await statusLine()).startsWith('100+ matches'), { what: 'a hundred results' });
  const { drawn, removed } = await program.driver.executeScript(`
    return { drawn: document.querySelectorAll('[data-quick-search-index]').length, removed: window.__firstAnswerRows.removed };`);
  assert.ok(drawn > 0 && drawn + removed < 40, `drawn ${drawn} rows, ${removed} more drawn and taken away`);
});

test('typing ten characters quickly ends with the results of the whole text, opened at the match', async () => {
  const field = await input();
  await program.driver.executeScript('arguments[0].select()', field);
  const wanted = 12345;
  await field.sendKeys(token(wanted));
  assert.equal(await field.getAttribute('value'), token(wanted));
  await waitFor(async () => (await firstResult())?.includes(docPath(wanted)), {
    what: 'the results of the final text',
  });
  assert.match(await statusLine(), /^1 matches/);
  assert.equal(
    await program.driver.executeScript(
      'return document.querySelector("[data-quick-search-index=\\"0\\"] mark")?.textContent',
    ),
    token(wanted),
    'the snippet marks the match',
  );
  await field.sendKeys('\uE007');
  await waitFor(
    () =>
      program.driver.executeScript('return document.querySelector("input[aria-label=\'Find in document\']")?.value'),
    { what: 'the find box set to the match' },
  ).then((value) => assert.equal(value, token(wanted)));
  await waitFor(
    () =>
      program.driver.executeScript(
        'return document.querySelector("mark[data-doc-search-active=\'true\']")?.textContent',
      ),
    { what: 'the match marked in the opened document' },
  ).then((text) => assert.equal(text, token(wanted)));
  assert.equal(
    await program.driver.executeScript('return document.querySelector(".markdown-body h1")?.textContent'),
    `Document ${wanted}`,
  );
});

test('a document changed on disk is searched as it is now', async () => {
  const changed = 777;
  await writeFile(
    path.join(folder, docPath(changed)),
    `# Document ${changed}\n\nNow it mentions ${WORD_WRITTEN_LATER}.\n`,
  );
  await program.driver.executeScript('document.querySelector(".docs-search-button").click()');
  const field = await input();
  await waitFor(
    async () => {
      await program.driver.executeScript('arguments[0].select()', field);
      await field.sendKeys(WORD_WRITTEN_LATER);
      return (await firstResult())?.includes(docPath(changed));
    },
    { what: 'the changed document as a result', timeout: 15000, interval: 500 },
  );
  await program.driver.executeScript('arguments[0].select()', field);
  await field.sendKeys(token(changed));
  await waitFor(async () => (await statusLine()).startsWith('0 matches'), { what: 'the old text to be gone' });
  await program.driver.executeScript(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))`);
});

test('the tree scrolls to its last row and opens it', async () => {
  await program.driver.executeScript(`
    const sidebar = document.querySelector('.markdown-file-sidebar');
    sidebar.scrollTop = sidebar.scrollHeight;`);
  const last = await waitFor(
    () => program.driver.findElement({ xpath: '//*[@role="treeitem"][normalize-space()="zzz-last.md"]' }),
    { what: 'the last row' },
  );
  assert.ok(await program.driver.executeScript('return document.querySelectorAll(".file-tree-row").length < 300'));
  await last.click();
  await waitFor(
    () =>
      program.driver.executeScript(
        'return document.querySelector(".markdown-body h1")?.textContent === "The last row"',
      ),
    { what: 'the last document' },
  );
});
