import { readFileSync, readdirSync } from 'node:fs';
import { Program, freshProfile, waitFor, sleep } from '../e2e/support/program.js';
const statFields = (pid) => readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
function tree(root) { const children = new Map(); for (const n of readdirSync('/proc')) { if (!/^\d+$/.test(n)) continue; try { const p = Number(statFields(n)[1]); if (!children.has(p)) children.set(p, []); children.get(p).push(Number(n)); } catch {} } const all = [root]; for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? [])); return all; }
const pss = (pid) => { try { return Number(/^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]) / 1024; } catch { return 0; } };
const name = (pid) => { try { return readFileSync(`/proc/${pid}/comm`, 'utf8').trim(); } catch { return '?'; } };
const program = await Program.start(await freshProfile());
try {
  await program.invoke('create_project', { input: { name: 'Bench', folderPath: process.argv[2] } });
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await sleep(1500);
  console.log('before ready:', tree(program.pid).map((p) => `${name(p)} ${pss(p).toFixed(0)}`).join(', '));
  await waitFor(() => program.driver.executeScript('return document.querySelector(".docs-search-button")?.dataset.searchState === "ready"'), { what: 'ready', timeout: 180000 });
  await sleep(2000);
  console.log('ready:', tree(program.pid).map((p) => `${name(p)} ${pss(p).toFixed(0)}`).join(', '));
} finally { await program.stop(); }
