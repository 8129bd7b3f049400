// The quick search worker is bundled as a script asset of its own and started as a module worker;
// null where the page has no workers (the tests' document).
export function startQuickSearchWorker(): Worker | null {
  if (typeof Worker === 'undefined') return null;
  return new Worker(new URL('./quickSearchWorker.ts', import.meta.url), { type: 'module' });
}
