// Backend commands as the page sees them: from the call in the page to the parsed answer, on one
// project folder in the real program. Prints one JSON object of medians in milliseconds.
//   node backend_page.mjs FOLDER [RUNS]
import { Program } from '../e2e/support/program.js';

const folder = process.argv[2];
const runs = Number(process.argv[3] ?? 10);

const program = await Program.start();
try {
  const created = await program.invoke('create_project', { input: { name: 'Backend bench', folderPath: folder } });
  if (!created.ok) throw new Error(JSON.stringify(created.error));
  await program.driver.manage().setTimeouts({ script: 600000 });
  // Each run calls the command over both channels in turn: the bridge ("median"), whose large
  // answers are held and collected in pieces, and the plain scheme answer read as a stream
  // ("streamed"), as the bridge read every answer before.
  const time = (command, args, count = runs) =>
    program.driver.executeAsyncScript(
      `const [command, args, runs, done] = arguments;
       const streamed = async () => {
         const response = await fetch('ipc://localhost/' + encodeURIComponent(command), {
           method: 'POST',
           body: JSON.stringify(args),
         });
         const value = JSON.parse(await response.text());
         if (!response.ok) throw value;
         return value;
       };
       const bridge = () => window.__VORLIN_HOST__.invoke(command, args);
       (async () => {
         const times = { bridge: [], streamed: [] };
         let size = 0;
         // One call first, so the caches are as warm as the other rows'.
         await bridge();
         await streamed();
         for (let run = 0; run < runs; run += 1) {
           for (const [name, call] of run % 2 ? [['streamed', streamed], ['bridge', bridge]] : [['bridge', bridge], ['streamed', streamed]]) {
             const start = performance.now();
             const value = await call();
             times[name].push(performance.now() - start);
             size = Array.isArray(value) ? value.length : Array.isArray(value.files) ? value.files.length : value.nodes.length;
           }
         }
         const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
         return { median: median(times.bridge), streamed: median(times.streamed), size };
       })().then(done, (error) => done({ error: String(error && error.message ? error.message : JSON.stringify(error)) }));`,
      command,
      args,
      count,
    );
  const checked = async (timed) => {
    const result = await timed;
    if (result.error) throw new Error(result.error);
    return result;
  };
  const rows = {
    list: await checked(time('list_markdown_files', {})),
    listContent: await checked(time('list_markdown_files', { includeContent: true }, 3)),
    graph: await checked(time('get_doc_graph', {})),
  };
  console.log(JSON.stringify(rows));
} finally {
  await program.stop();
}
