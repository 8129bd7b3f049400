// The Document Graph page of the real program on a large project, under Xvfb: the layout worker's
// own compute per tick and to the layout's end, the time from the graph's answer to the counts and
// to the first positions on the canvas, and a pan frame against a bare WebGL canvas of the same
// size and antialiasing cleared every frame in the same page. This machine draws WebGL in
// software, so frame times are given as ratios to that canvas. Report only.
import { Program, waitFor } from '../e2e/support/program.js';

const folder = process.argv[2];
const FRAMES = 60;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];

const program = await Program.start();
const script = (body, ...args) => program.driver.executeScript(body, ...args);
const asyncScript = (body, ...args) => program.driver.executeAsyncScript(body, ...args);
const goTo = (label) =>
  script("[...document.querySelectorAll('nav a')].find((a) => a.textContent.trim() === arguments[0]).click()", label);
const simulating = () => script('return document.body.innerText.includes("simulating…")');

// Records, in the page, when the graph's answer was read, when the counts showed and when the first
// positions reached the page; keeps the layout worker's URL and its "init" message for the
// worker's own measurement.
const INSTRUMENT = `
  const marks = (window.__graphBench = { workerUrl: null, init: null, firstTick: 0, answer: 0, counts: 0, late: 0, settled: false });
  const Base = window.Worker;
  window.Worker = class extends Base {
    constructor(url, options) {
      super(url, options);
      marks.workerUrl = String(url);
      this.addEventListener('message', (event) => {
        if (event.data?.type === 'tick' && !marks.firstTick) marks.firstTick = performance.now();
      });
    }
    postMessage(message, transfer) {
      if (message?.type === 'init') marks.init = message;
      super.postMessage(message, transfer);
    }
  };
  // The answer as the page reads it: the body of the reply, parsed.
  const json = Response.prototype.json;
  Response.prototype.json = function () {
    return json.call(this).then((body) => {
      if (Array.isArray(body?.nodes) && Array.isArray(body?.edges)) marks.answer = performance.now();
      return body;
    });
  };
  // How late a timer due every 20 ms runs while the layout settles: the window's answer to input
  // waits as long.
  let due = performance.now() + 20;
  const answering = setInterval(() => {
    const now = performance.now();
    if (marks.firstTick) marks.late = Math.max(marks.late, now - due);
    due = now + 20;
    if (marks.settled) clearInterval(answering);
  }, 20);
  // Looked for every few milliseconds rather than on each frame: a frame can take long here.
  const counts = setInterval(() => {
    if (/\\d+ docs/.test(document.querySelector('.doc-graph-page')?.textContent ?? '')) {
      marks.counts = performance.now();
      clearInterval(counts);
    }
  }, 5);`;

// The page's own worker script in a worker whose timer and message handler are timed: the sum is
// the worker's compute, whatever the 16 ms spacing between ticks.
const WORKER_TIMING = `
  const [maxTicks, done] = arguments;
  const { workerUrl, init } = window.__graphBench;
  const source = \`
    const ticks = [];
    let initMs = 0;
    const timeout = self.setTimeout.bind(self);
    self.setTimeout = (callback, ms) => timeout(() => {
      const start = performance.now();
      callback();
      ticks.push(performance.now() - start);
      if (ticks.length === \${maxTicks}) post({ type: 'bench', initMs, ticks, cut: true });
    }, ms);
    const post = self.postMessage.bind(self);
    self.postMessage = (message, transfer) => {
      if (message.type === 'end') post({ type: 'bench', initMs, ticks });
    };
    await import(\${JSON.stringify(workerUrl)});
    const handle = self.onmessage;
    self.onmessage = (event) => {
      const start = performance.now();
      handle(event);
      initMs = performance.now() - start;
    };
    post({ type: 'ready' });\`;
  const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })), { type: 'module' });
  const started = performance.now();
  worker.onerror = (event) => done({ error: String(event.message ?? event) });
  worker.onmessage = (event) => {
    if (event.data.type === 'ready') worker.postMessage(init);
    else if (event.data.type === 'bench') {
      worker.terminate();
      done({ ...event.data, wallMs: performance.now() - started });
    }
  };
  setTimeout(() => done({ error: 'no end within 300 s' }), 300000);`;

// Frame intervals while each frame pans the graph by a few pixels, through the canvas's own
// pointer handlers, from a point off every node (while the layout settles, a fixed corner can be
// on one).
const PAN_FRAMES = `
  const [frames, done] = arguments;
  const canvas = document.querySelector('.doc-graph-canvas canvas');
  const rect = canvas.getBoundingClientRect();
  const at = (x, y) => ({ clientX: rect.left + x, clientY: rect.top + y, button: 0, pointerId: 1, bubbles: true });
  // The first point along the canvas's edges where no node is under the pointer at either end of
  // the pan's step: pressing on a node would drag it, and passing over one would hover it.
  const clear = (x, y) => {
    canvas.dispatchEvent(new PointerEvent('pointermove', at(x, y)));
    return canvas.style.cursor !== 'pointer';
  };
  const free = (x, y) => clear(x + 8, y - 6) && clear(x, y);
  const candidates = [];
  for (let k = 0; k <= 20; k += 1) {
    const x = 4 + ((rect.width - 20) * k) / 20;
    const y = 4 + ((rect.height - 20) * k) / 20;
    candidates.push([x, rect.height - 4], [x, 4], [4, y], [rect.width - 16, y]);
  }
  const [x0, y0] = candidates.find(([x, y]) => free(x, y)) ?? candidates[0];
  canvas.dispatchEvent(new PointerEvent('pointermove', at(x0, y0)));
  canvas.dispatchEvent(new PointerEvent('pointerdown', at(x0, y0)));
  const stamps = [];
  const step = (time) => {
    stamps.push(time);
    const i = stamps.length;
    if (i > frames) {
      canvas.dispatchEvent(new PointerEvent('pointerup', at(x0 + 8, y0)));
      done(stamps.slice(1).map((t, k) => t - stamps[k]));
      return;
    }
    canvas.dispatchEvent(new PointerEvent('pointermove', at(x0 + (i % 2 ? 8 : 0), y0 - (i % 2 ? 6 : 0))));
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);`;

// The same intervals for a bare WebGL canvas of the graph canvas's size and antialiasing, laid over
// it and cleared every frame.
const BARE_FRAMES = `
  const [frames, done] = arguments;
  const graph = document.querySelector('.doc-graph-canvas canvas');
  const rect = graph.getBoundingClientRect();
  const bare = document.createElement('canvas');
  bare.width = graph.width;
  bare.height = graph.height;
  Object.assign(bare.style, { position: 'fixed', left: rect.left + 'px', top: rect.top + 'px',
    width: rect.width + 'px', height: rect.height + 'px', zIndex: 1000 });
  document.body.append(bare);
  const gl = bare.getContext('webgl2', { antialias: true }) ?? bare.getContext('webgl', { antialias: true });
  const stamps = [];
  const step = (time) => {
    stamps.push(time);
    if (stamps.length > frames) {
      bare.remove();
      done(stamps.slice(1).map((t, k) => t - stamps[k]));
      return;
    }
    gl.clearColor((stamps.length % 2) * 0.1, 0.05, 0.1, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);`;

try {
  await program.driver.manage().setTimeouts({ script: 600000 });
  const created = await program.invoke('create_project', { input: { name: 'Graph bench', folderPath: folder } });
  if (!created.ok) throw new Error(JSON.stringify(created.error));
  const graph = await program.invoke('get_doc_graph', {});
  const { nodes, edges } = graph.ok ? graph.value : { nodes: [], edges: [] };
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(
    () => script('return [...document.querySelectorAll("nav a")].some((a) => a.textContent.trim() === "Doc Graph")'),
    { what: 'the sidebar', timeout: 60000 },
  );
  await script(INSTRUMENT);

  const start = Date.now();
  await script('window.__graphBench.clicked = performance.now()');
  await goTo('Doc Graph');
  await waitFor(() => script('const m = window.__graphBench; return m.counts > 0 && m.firstTick > 0'), {
    what: 'the counts and the first positions',
    timeout: Number(process.env.GRAPH_BENCH_FIRST_TIMEOUT_MS ?? 120000),
    interval: 20,
  }).catch(async (failure) => {
    console.log(JSON.stringify(await script('const { init, ...rest } = window.__graphBench; return rest')));
    throw failure;
  });
  const marks = await script('return window.__graphBench');
  // The answer is seen where the page reads it through a fetch; else the times count from the click.
  const since = marks.answer > 0 ? "the graph's answer" : 'the click';
  if (!(marks.answer > 0)) marks.answer = marks.clicked;
  // A short pan and the bare canvas while the layout still moves the nodes.
  const settlingPan = await asyncScript(PAN_FRAMES, 20);
  const settlingBare = await asyncScript(BARE_FRAMES, 20);
  const stillSettling = await simulating();
  const endTimeout = Number(process.env.GRAPH_BENCH_END_TIMEOUT_MS ?? 120000);
  const ended = await waitFor(async () => !(await simulating()), {
    what: 'the layout to end',
    timeout: endTimeout,
  }).then(
    () => Date.now() - start,
    () => null,
  );
  const late = await script('window.__graphBench.settled = true; return window.__graphBench.late');

  // GRAPH_BENCH_MAX_TICKS cuts a layout that would take many minutes short.
  const worker = await asyncScript(WORKER_TIMING, Number(process.env.GRAPH_BENCH_MAX_TICKS ?? 0) || -1);
  if (worker.error) throw new Error(`the timed worker: ${worker.error}`);
  const pan = await asyncScript(PAN_FRAMES, FRAMES);
  const bare = await asyncScript(BARE_FRAMES, FRAMES);
  const workerEnd = worker.initMs + worker.ticks.reduce((sum, ms) => sum + ms, 0);
  const panMs = median(pan);
  const bareMs = median(bare);
  const size = await script(
    'const c = document.querySelector(".doc-graph-canvas canvas"); return `${c.width}×${c.height}`',
  );

  console.log(`graph page, ${nodes.length} nodes / ${edges.length} edges (canvas ${size} device pixels; report only):`);
  console.log(
    `  counts ${(marks.counts - marks.answer).toFixed(0)} ms and first positions ` +
      `${(marks.firstTick - marks.answer).toFixed(0)} ms after ${since} (target ≤ 1000 ms)`,
  );
  console.log(
    `  layout worker: ${median(worker.ticks).toFixed(1)} ms per tick median, ` +
      `${quantile(worker.ticks, 0.95).toFixed(1)} ms 95th percentile, the first (with the build) ` +
      `${worker.initMs.toFixed(0)} ms, over ${worker.ticks.length} timed steps ` +
      `(target ≤ 16 ms: ${(median(worker.ticks) / 16).toFixed(2)} ×); ${
        worker.cut
          ? 'cut short, no end'
          : `to its end ${(workerEnd / 1000).toFixed(1)} s ` +
            `of worker time (target ≤ 10 s: ${(workerEnd / 10000).toFixed(2)} ×), ${(worker.wallMs / 1000).toFixed(1)} s on the clock`
      }`,
  );
  console.log(
    `  in the page: ${ended === null ? `still "simulating…" after ${endTimeout / 1000} s` : `"simulating…" gone after ${(ended / 1000).toFixed(1)} s`}`,
  );
  console.log(`  while it settled the page's thread answered within ${late.toFixed(0)} ms at worst (target ≤ 100 ms)`);
  console.log(
    `  pan frame ${stillSettling ? 'while it settled' : 'just after it settled'} ${median(settlingPan).toFixed(1)} ms median, ` +
      `bare canvas ${median(settlingBare).toFixed(1)} ms: ${(median(settlingPan) / median(settlingBare)).toFixed(2)} × (target ≤ 3 ×)`,
  );
  console.log(
    `  pan frame ${panMs.toFixed(1)} ms median (${quantile(pan, 0.9).toFixed(1)} ms 90th percentile), ` +
      `bare canvas ${bareMs.toFixed(1)} ms: ${(panMs / bareMs).toFixed(2)} × (target ≤ 3 ×)`,
  );
} finally {
  await program.stop();
}
