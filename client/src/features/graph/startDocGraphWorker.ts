// The layout worker is bundled as a script asset of its own and started as a module worker.
export function startDocGraphWorker(): Worker {
  return new Worker(new URL('./docGraphWorker.ts', import.meta.url), { type: 'module' });
}
