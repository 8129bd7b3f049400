import { waitFor } from '../../e2e/support/program.js';

// Makes the folder the active project of the started program and waits for its tree.
export async function openBenchProject(program, folder, documentCount) {
  const created = await program.invoke('create_project', { input: { name: 'Bench', folderPath: folder } });
  if (!created.ok) throw new Error(JSON.stringify(created.error));
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  // The whole of a very large document takes longer than the driver's default script time.
  await program.driver.manage().setTimeouts({ script: 10 * 60 * 1000 });
  await waitFor(
    () =>
      program.driver.executeScript(`return document.querySelectorAll(".file-tree-row").length === ${documentCount}`),
    { what: 'the tree', timeout: 60000 },
  );
}

// Clicks a document in the tree of the real program and times, from the click: "readable", two
// frames after its first screen is in the page (the rendered text fills the visible column, or all
// of it is in), and "complete", two frames after its last block is in (each null when it takes
// longer than limitMs). A long document keeps only the chunks near the view in the page: it is
// complete once every chunk is parsed and then, scrolled to its end, its last block is in.
// "longestGap" is the longest time between two frames from the first screen to the last block:
// the longest the page's thread was held meanwhile, the frame included. "arrived" is when the
// page had the document's text, from the click (null from a build that does not mark it).
// "readGap" is the longest time between two frames from the click to the text's arrival (the
// last stretch ending at the mark): how long the window was held while the text was read.
export function openDocumentTimed(program, name, lastText, limitMs = 120000) {
  return program.driver.executeAsyncScript(
    `const [name, lastText, limitMs, answer] = arguments;
     const TEXT_MARK = 'vorlin:document-text';
     const textMark = () => performance.getEntriesByName(TEXT_MARK).find((entry) => entry.startTime >= start);
     const done = (times) => {
       const mark = textMark();
       times.arrived = mark ? mark.startTime - start : null;
       answer(times);
     };
     const row = [...document.querySelectorAll('.file-tree-row')].find((r) => r.textContent === name);
     const start = performance.now();
     const times = {};
     const afterTwoFrames = (key) => requestAnimationFrame(() => requestAnimationFrame(() => {
       times[key] ??= performance.now() - start;
       if (times.readable !== undefined && times.complete !== undefined) done(times);
     }));
     let readableSeen = false;
     let completeSeen = false;
     let lastFrame = 0;
     times.longestGap = 0;
     times.readGap = 0;
     let textIn = false;
     let readFrame = start;
     let scrolledToEnd = false;
     row.click();
     const check = () => {
       const now = performance.now();
       if (readableSeen && lastFrame > 0) times.longestGap = Math.max(times.longestGap, now - lastFrame);
       lastFrame = now;
       if (!textIn) {
         const mark = textMark();
         textIn = mark !== undefined;
         times.readGap = Math.max(times.readGap, (textIn ? mark.startTime : now) - readFrame);
         readFrame = now;
       }
       const body = document.querySelector('.markdown-body');
       const column = document.querySelector('.markdown-main-column');
       // Not textContent: on a 10 MB document that builds the whole text again at every frame.
       const shown = body && location.pathname.endsWith('/' + name) && body.firstChild !== null;
       const chunks = shown ? body.querySelector(':scope > .markdown-chunks') : null;
       if (chunks && chunks.dataset.allRendered === 'true' && !scrolledToEnd) {
         scrolledToEnd = true;
         column.scrollTop = column.scrollHeight;
       }
       let lastBlock = shown ? (chunks ?? body).lastElementChild : null;
       while (lastBlock && lastBlock.classList.contains('markdown-chunk')) lastBlock = lastBlock.lastElementChild;
       const last = lastBlock && lastBlock.textContent === lastText;
       const filled = !readableSeen && shown && column && body.getBoundingClientRect().bottom >= column.getBoundingClientRect().bottom;
       if ((filled || last) && !readableSeen) { readableSeen = true; afterTwoFrames('readable'); }
       if (last && !completeSeen) { completeSeen = true; afterTwoFrames('complete'); }
       if (!completeSeen && performance.now() - start > limitMs) { times.complete = null; completeSeen = true; }
       if (!completeSeen) requestAnimationFrame(check);
       else if (times.complete === null) {
         // Without a first screen by then either, the answer must not wait for one.
         times.readable ??= null;
         done(times);
       }
     };
     check();`,
    name,
    lastText,
    limitMs,
  );
}
