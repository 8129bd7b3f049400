// Marks of this page load that the benchmarks and end-to-end tests read; each is set once.
const set = new Set<string>();

export function markOnce(name: string): void {
  if (set.has(name) || typeof performance === 'undefined' || typeof performance.mark !== 'function') return;
  set.add(name);
  performance.mark(name);
}
