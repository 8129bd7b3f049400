// A large answer crossing from the backend to the page in the real window: read_markdown_file of a
// 1 and a 10 MB document called from the page, without drawing it. Prints, per size, the call's
// median time and the longest gap between animation frames from the call to two frames after its
// answer, against the idle frame measured just before. Goal: no gap over 50 ms.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { Program, freshProfile } from '../e2e/support/program.js';

const SIZES_MB = [1, 10];
const RUNS = Number(process.env.LARGE_REPLY_RUNS ?? 5);
const GOAL_MS = 50;

function document(megabytes) {
  const line = 'A line of text with **bold** words, `code` and a [link](other.md) in it.\n';
  return `# ${megabytes} MB\n\n${line.repeat(Math.ceil((megabytes * 1024 * 1024) / line.length))}`;
}

const profile = await freshProfile();
const folder = path.join(profile.root, 'project');
await mkdir(folder, { recursive: true });
for (const size of SIZES_MB) await writeFile(path.join(folder, `large-${size}mb.md`), document(size));

const program = await Program.start(profile);
try {
  const created = await program.invoke('create_project', { input: { name: 'Large reply', folderPath: folder } });
  if (!created.ok) throw new Error(JSON.stringify(created.error));
  await program.driver.manage().setTimeouts({ script: 600000 });
  for (const size of SIZES_MB) {
    const result = await program.driver.executeAsyncScript(
      `const [file, runs, done] = arguments;
       const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
       // The longest gap between frames while the work runs, up to two frames after it.
       const longestGap = async (work) => {
         let last = await frame();
         let longest = 0;
         let running = true;
         const watch = (async () => {
           while (running) {
             const now = await frame();
             longest = Math.max(longest, now - last);
             last = now;
           }
         })();
         const value = await work();
         await frame();
         await frame();
         running = false;
         await watch;
         return { longest, value };
       };
       const args = { path: file };
       const bridge = () => window.__VORLIN_HOST__.invoke('read_markdown_file', args);
       // The plain scheme answer read as a stream, as the bridge read every answer before.
       const streamed = async () => {
         const response = await fetch('ipc://localhost/read_markdown_file', { method: 'POST', body: JSON.stringify(args) });
         const value = JSON.parse(await response.text());
         if (!response.ok) throw value;
         return value;
       };
       const measure = async (call) => {
         const start = performance.now();
         let took = 0;
         const { longest, value } = await longestGap(async () => {
           const answer = await call();
           took = performance.now() - start;
           return answer;
         });
         return { longest, took, length: value.content.length };
       };
       (async () => {
         await bridge();
         await streamed();
         const idle = (await longestGap(() => new Promise((resolve) => setTimeout(resolve, 300)))).longest;
         const runsOf = { bridge: [], streamed: [] };
         for (let run = 0; run < runs; run += 1) {
           const order = run % 2 ? [['streamed', streamed], ['bridge', bridge]] : [['bridge', bridge], ['streamed', streamed]];
           for (const [name, call] of order) runsOf[name].push(await measure(call));
         }
         const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
         const summary = (list) => ({
           gap: median(list.map((one) => one.longest)),
           worst: Math.max(...list.map((one) => one.longest)),
           took: median(list.map((one) => one.took)),
           length: list[0].length,
         });
         return { idle, bridge: summary(runsOf.bridge), streamed: summary(runsOf.streamed) };
       })().then(done, (error) => done({ error: String(error && error.message ? error.message : JSON.stringify(error)) }));`,
      `large-${size}mb.md`,
      RUNS,
    );
    if (result.error) throw new Error(result.error);
    const { bridge, streamed } = result;
    const verdict = bridge.gap <= GOAL_MS ? 'ok' : 'OVER GOAL';
    console.log(
      `a ${size} MB text crossing to the page (${bridge.length} characters): longest frame gap ` +
        `${bridge.gap.toFixed(0)} ms (median of ${RUNS}, worst ${bridge.worst.toFixed(0)} ms; idle frame ` +
        `${result.idle.toFixed(0)} ms, goal <= ${GOAL_MS} ms) ${verdict}; the call ${bridge.took.toFixed(0)} ms`,
    );
    console.log(
      `  as a streamed scheme answer (before): longest frame gap ${streamed.gap.toFixed(0)} ms ` +
        `(worst ${streamed.worst.toFixed(0)} ms), the call ${streamed.took.toFixed(0)} ms`,
    );
  }
} finally {
  await program.stop();
}
