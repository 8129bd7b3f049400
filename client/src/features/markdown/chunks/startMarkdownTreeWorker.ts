// Bundled as a script asset of its own and started as a module worker; null where the page has no
// workers (the tests' document) or may not start one.
export function startMarkdownTreeWorker(): Worker | null {
  if (typeof Worker === 'undefined') return null;
  try {
    return new Worker(new URL('./markdownTreeWorker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
}
