import type { MarkdownFileEntry } from './markdownFiles';

export const DISCARD_QUESTION = 'Discard unsaved markdown changes?';

export const DEFAULT_DOCUMENT_NAMES = ['index.md', 'README.md', 'AGENT.md', 'AGENTS.md', 'CLAUDE.md'] as const;

function byPath(a: Pick<MarkdownFileEntry, 'path'>, b: Pick<MarkdownFileEntry, 'path'>): number {
  return a.path.localeCompare(b.path);
}

type ListedFile = Pick<MarkdownFileEntry, 'path' | 'name' | 'dir'>;

// Each listing's default document, once worked out: the start picks it from the very list that the
// page's first render holds, and the page then asks whether its path is listed. Scanning a large
// listing for it in the first frame's effects took milliseconds.
const defaultDocuments = new WeakMap<readonly ListedFile[], string>();

export function pickDefaultDocument(files?: readonly ListedFile[] | null): string {
  if (!files || files.length === 0) return '';
  let path = defaultDocuments.get(files);
  if (path === undefined) {
    path = defaultDocumentOf(files);
    defaultDocuments.set(files, path);
  }
  return path;
}

function defaultDocumentOf(files: readonly ListedFile[]): string {
  const root: ListedFile[] = [];
  for (const file of files) if (file.dir === '.') root.push(file);
  for (const name of DEFAULT_DOCUMENT_NAMES) {
    const wanted = name.toLowerCase();
    const found = root.find((file) => file.name.toLowerCase() === wanted);
    if (found) return found.path;
  }
  const pool = root.length > 0 ? root : files;
  return [...pool].sort(byPath)[0].path;
}

/** Whether the listing holds this path. */
export function isListed(files: readonly ListedFile[], path: string): boolean {
  if (path === '') return false;
  return defaultDocuments.get(files) === path || files.some((file) => file.path === path);
}

export function formatFileSize(bytes?: number | null): string {
  if (!bytes) return '';
  if (bytes < 1024) return `${bytes} B`;
  return `${(bytes / 1024).toFixed(1)} KB`;
}

const DATE_OPTIONS: Intl.DateTimeFormatOptions = { year: 'numeric', month: 'short', day: 'numeric' };
const SHORT_MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

// Written out as en-US writes it ("Mar 5, 2025"): the first date formatted through ICU cost the
// first frame 5-10 ms, and every later one a new formatter.
export function formatFileDate(lastModified?: string | null): string {
  if (!lastModified) return '';
  const date = new Date(lastModified);
  const year = date.getFullYear();
  if (!(year >= 1)) return date.toLocaleDateString('en-US', DATE_OPTIONS);
  return `${SHORT_MONTHS[date.getMonth()]} ${date.getDate()}, ${year}`;
}

function platformText(): string {
  return typeof navigator === 'undefined' ? '' : (navigator.platform ?? '');
}

export function revealLabel(platform = platformText()): string {
  if (platform.includes('Mac')) return 'Reveal in Finder';
  if (platform.includes('Win')) return 'Show in Explorer';
  return 'Show in Folder';
}

// The open path lies in a folder (or is the named file) that a change notification names.
export function pathIsAffected(openPath: string, changedPaths: readonly string[]): boolean {
  return changedPaths.some((changed) => changed === openPath || openPath.startsWith(`${changed}/`));
}

export type DocumentChoice =
  | { kind: 'wait' }
  | { kind: 'keep' }
  /** The open document is gone from the list but holds unsaved edits: stay and raise the banner. */
  | { kind: 'hold' }
  | { kind: 'replace'; to: string | null };

// What the page does with the routed path once the list is known. `to` null means "/docs".
export function chooseDocument(
  files: readonly ListedFile[],
  loading: boolean,
  path: string,
  hasUnsavedChanges: boolean,
): DocumentChoice {
  if (loading) return { kind: 'wait' };
  if (isListed(files, path)) return { kind: 'keep' };
  // The program never leaves unsaved edits on its own initiative.
  if (path !== '' && hasUnsavedChanges) return { kind: 'hold' };
  if (files.length === 0) return path === '' ? { kind: 'keep' } : { kind: 'replace', to: null };
  return { kind: 'replace', to: pickDefaultDocument(files) };
}

export type DiskTextOutcome = 'same' | 'banner' | 'replace';

export function diskTextOutcome(
  diskText: string,
  loadedText: string,
  options: { force: boolean; hasUnsavedChanges: boolean; saving: boolean },
): DiskTextOutcome {
  if (options.force) return 'replace';
  if (diskText === loadedText) return 'same';
  if (options.hasUnsavedChanges || options.saving) return 'banner';
  return 'replace';
}
