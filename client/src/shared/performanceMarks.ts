// Marks of this page load that the benchmarks and end-to-end tests read.

/** The first document of this page load is in the page: committed, then drawn. */
export const DOCUMENT_SHOWN_MARK = 'vorlin:document-shown';
export const DOCUMENT_RENDERED_MARK = 'vorlin:document-rendered';
/** The first screen was the one the last start kept. */
export const START_SCREEN_MARK = 'vorlin:start-screen';

const set = new Set<string>();

function marksAvailable(): boolean {
  return typeof performance !== 'undefined' && typeof performance.mark === 'function';
}

/** Sets the mark the first time only. */
export function markOnce(name: string): void {
  if (set.has(name) || !marksAvailable()) return;
  set.add(name);
  performance.mark(name);
}

/** Sets the mark anew each time: only the latest is kept. */
export function markLatest(name: string): void {
  if (!marksAvailable()) return;
  performance.clearMarks?.(name);
  performance.mark(name);
}
