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
  const time = (command, args, count = runs) =>
    program.driver.executeAsyncScript(
      `const [command, args, runs, done] = arguments;
       (async () => {
         const times = [];
         let size = 0;
         // One call first, so the caches are as warm as the other rows'.
         await window.__VORLIN_HOST__.invoke(command, args);
         for (let run = 0; run < runs; run += 1) {
           const start = performance.now();
           const value = await window.__VORLIN_HOST__.invoke(command, args);
           times.push(performance.now() - start);
           size = Array.isArray(value) ? value.length : value.nodes.length;
         }
         times.sort((a, b) => a - b);
         return { median: times[Math.floor(times.length / 2)], size };
       })().then(done, (error) => done({ error: String(error) }));`,
      command,
      args,
      count,
    );
  const rows = {
    list: await time('list_markdown_files', {}),
    listContent: await time('list_markdown_files', { includeContent: true }, 3),
    graph: await time('get_doc_graph', {}),
  };
  console.log(JSON.stringify(rows));
} finally {
  await program.stop();
}
