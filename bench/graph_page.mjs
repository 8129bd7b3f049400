// Opening the Document Graph page on a large project: from the click on "Doc Graph" to the canvas
// with the layout running, to the layout's end, and the frames per second the page drew meanwhile.
// Under Xvfb WebGL is rendered in software, so the frame rate says more about the machine than
// about the page. Report only.
import { Program, waitFor } from '../e2e/support/program.js';

const RUNS = 3;
const folder = process.argv[2];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const program = await Program.start();
const script = (body, ...args) => program.driver.executeScript(body, ...args);
const goTo = (label) =>
  script("[...document.querySelectorAll('nav a')].find((a) => a.textContent.trim() === arguments[0]).click()", label);
const simulating = () => script('return document.body.innerText.includes("simulating…")');

try {
  const created = await program.invoke('create_project', { input: { name: 'Graph bench', folderPath: folder } });
  if (!created.ok) throw new Error(JSON.stringify(created.error));
  const graph = await program.invoke('get_doc_graph', {});
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  const docsShown = () => waitFor(() => script('return !!document.querySelector(".markdown-body h1")'),
    { what: 'the Docs page', timeout: 60000 });
  await docsShown();
  const runs = [];
  for (let run = 0; run < RUNS; run += 1) {
    await script(`window.__benchFrames = 0;
      window.__benchCounting = true;
      const count = () => { window.__benchFrames += 1; if (window.__benchCounting) requestAnimationFrame(count); };
      requestAnimationFrame(count);`);
    const start = Date.now();
    await goTo('Doc Graph');
    await waitFor(simulating, { what: 'the layout to start', timeout: 60000, interval: 10 });
    const first = Date.now() - start;
    const framesBefore = await script('return window.__benchFrames');
    await waitFor(async () => !(await simulating()), { what: 'the layout to end', timeout: 300000 });
    const end = Date.now() - start;
    const frames = (await script('return window.__benchFrames')) - framesBefore;
    await script('window.__benchCounting = false');
    runs.push({ first, end, fps: (frames * 1000) / (end - first) });
    await goTo('Docs');
    await docsShown();
  }
  const { nodes, edges } = graph.ok ? graph.value : { nodes: [], edges: [] };
  console.log(
    `graph page, ${nodes.length} nodes / ${edges.length} edges: layout running after median ` +
      `${median(runs.map((r) => r.first))} ms, ended after ${median(runs.map((r) => r.end))} ms, ` +
      `${median(runs.map((r) => r.fps)).toFixed(1)} frames/s meanwhile (${RUNS} runs; report only)`,
  );
} finally {
  await program.stop();
}
