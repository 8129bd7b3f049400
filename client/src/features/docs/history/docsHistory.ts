// The documents visited in this window, parallel to the web view's own navigation history, so
// that Back and Forward know which document lies behind and ahead. Kept in session storage so a
// reload of the page keeps it.

export const DOCS_HISTORY_STORAGE_KEY = 'vorlin.docsHistory';
export const DOCS_HISTORY_LIMIT = 200;

export interface DocsHistoryEntry {
  /** The router location's key. */
  key: string;
  /** The router's position of the navigation entry, when known. */
  idx: number | null;
  path: string;
  projectId: string;
}

export interface DocsHistory {
  entries: DocsHistoryEntry[];
  cursor: number;
}

export interface HistoryMove {
  target: DocsHistoryEntry;
  step: number;
}

export const EMPTY_DOCS_HISTORY: DocsHistory = Object.freeze({ entries: [], cursor: -1 }) as DocsHistory;

function isEntry(value: unknown): value is DocsHistoryEntry {
  if (value === null || typeof value !== 'object') return false;
  const entry = value as Record<string, unknown>;
  return (
    typeof entry.key === 'string' &&
    typeof entry.path === 'string' &&
    typeof entry.projectId === 'string' &&
    (entry.idx === null || Number.isInteger(entry.idx))
  );
}

/** A missing, unparsable or malformed value gives the empty history. */
export function parseDocsHistory(text: string | null | undefined): DocsHistory {
  if (typeof text !== 'string') return EMPTY_DOCS_HISTORY;
  try {
    const value = JSON.parse(text) as Record<string, unknown> | null;
    const entries = value?.entries;
    const cursor = value?.cursor;
    if (!Array.isArray(entries) || !Number.isInteger(cursor)) return EMPTY_DOCS_HISTORY;
    const position = cursor as number;
    if (!entries.every(isEntry) || position < -1 || position >= entries.length) {
      return EMPTY_DOCS_HISTORY;
    }
    if (entries.length > 0 && position < 0) return EMPTY_DOCS_HISTORY;
    return { entries, cursor: position };
  } catch {
    return EMPTY_DOCS_HISTORY;
  }
}

function sessionStore(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.sessionStorage;
  } catch {
    return null;
  }
}

export function readDocsHistory(): DocsHistory {
  try {
    return parseDocsHistory(sessionStore()?.getItem(DOCS_HISTORY_STORAGE_KEY));
  } catch {
    return EMPTY_DOCS_HISTORY;
  }
}

export function writeDocsHistory(history: DocsHistory): void {
  try {
    sessionStore()?.setItem(DOCS_HISTORY_STORAGE_KEY, JSON.stringify(history));
  } catch {
    // A history that cannot be kept only costs Back and Forward after a reload.
  }
}

/** The history after the visit of one router location. */
export function recordVisit(history: DocsHistory, visit: DocsHistoryEntry): DocsHistory {
  const known = history.entries.findIndex((entry) => entry.key === visit.key);
  // A move through the web view's history lands on an entry that is already listed. A project
  // switch that keeps the location (the same path in both) lands on it too: the list then starts
  // afresh, so that Back and Forward never name another project's document.
  if (known >= 0) {
    if (history.entries[known].projectId === visit.projectId) return { entries: history.entries, cursor: known };
    return { entries: [visit], cursor: 0 };
  }

  const current = history.entries[history.cursor];
  let entries = current && current.projectId !== visit.projectId ? [] : history.entries.slice(0, history.cursor + 1);
  // The web view dropped its forward entries when this one was pushed; so do we.
  if (visit.idx !== null) {
    const idx = visit.idx;
    entries = entries.filter((entry) => entry.idx === null || entry.idx < idx);
  }
  const last = entries[entries.length - 1];
  entries = last && last.path === visit.path ? [...entries.slice(0, -1), visit] : [...entries, visit];
  entries = entries.slice(-DOCS_HISTORY_LIMIT);
  return { entries, cursor: entries.length - 1 };
}

/** Where Back (-1) or Forward (+1) leads, and by how many steps of the web view's history. */
export function historyMove(history: DocsHistory, direction: -1 | 1): HistoryMove | null {
  const current = history.entries[history.cursor];
  const target = history.entries[history.cursor + direction];
  if (!current || !target) return null;
  const step =
    current.idx !== null && target.idx !== null && current.idx !== target.idx ? target.idx - current.idx : direction;
  return { target, step };
}

export function neighbourPaths(history: DocsHistory): { previousPath: string; nextPath: string } {
  return {
    previousPath: history.entries[history.cursor - 1]?.path ?? '',
    nextPath: history.entries[history.cursor + 1]?.path ?? '',
  };
}
