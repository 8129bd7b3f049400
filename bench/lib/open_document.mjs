// Clicks a document in the tree of the real program and times, from the click: "readable", two
// frames after its first screen is in the page (the rendered text fills the visible column, or all
// of it is in), and "complete", two frames after its last block is in.
export function openDocumentTimed(program, name, lastText) {
  return program.driver.executeAsyncScript(
    `const [name, lastText, done] = arguments;
     const row = [...document.querySelectorAll('.file-tree-row')].find((r) => r.textContent === name);
     const start = performance.now();
     const times = {};
     const afterTwoFrames = (key) => requestAnimationFrame(() => requestAnimationFrame(() => {
       times[key] ??= performance.now() - start;
       if (times.readable !== undefined && times.complete !== undefined) done(times);
     }));
     let readableSeen = false;
     let completeSeen = false;
     row.click();
     const check = () => {
       const body = document.querySelector('.markdown-body');
       const column = document.querySelector('.markdown-main-column');
       const shown = body && location.pathname.endsWith('/' + name) && body.textContent !== '';
       const last = shown && body.lastElementChild && body.lastElementChild.textContent === lastText;
       const filled = shown && column && body.getBoundingClientRect().bottom >= column.getBoundingClientRect().bottom;
       if ((filled || last) && !readableSeen) { readableSeen = true; afterTwoFrames('readable'); }
       if (last && !completeSeen) { completeSeen = true; afterTwoFrames('complete'); }
       if (!completeSeen) requestAnimationFrame(check);
     };
     check();`,
    name,
    lastText,
  );
}
