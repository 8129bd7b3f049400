// File references written in a document's inline code, such as src/main.py:10-20 or util.ts#L5.
import { LINES_PER_CLOCK_READ } from '../../shared/backgroundSlices';

export type LineRange = [number, number];

export interface CodeRef {
  /** The path as written (a resolved one is project-relative). */
  path: string;
  /** 1-based [start, end] pairs, start ≤ end; empty when no lines are named. */
  ranges: LineRange[];
}

export const CODE_REF_DEBOUNCE_MS = 300;

const LINE_RANGES_SOURCE = String.raw`L?\d+(?:-L?\d+)?(?:\s*,\s*L?\d+(?:-L?\d+)?)*`;
export const LINE_RANGES_PATTERN = new RegExp(`^${LINE_RANGES_SOURCE}$`);
// The path may not hold white space, quotes or characters that mark other syntax.
export const CODE_REF_PATTERN = new RegExp(
  String.raw`^([^\s"'\x60:*?<>|#,;()[\]{}=$]+?\.[A-Za-z][A-Za-z0-9_]{0,11})(?:[:#](${LINE_RANGES_SOURCE}))?$`,
);
export const HASH_RANGES_PATTERN = new RegExp(`^#(${LINE_RANGES_SOURCE})$`);

export const NON_CODE_EXTENSIONS: ReadonlySet<string> = new Set([
  'md',
  'markdown',
  'png',
  'jpg',
  'jpeg',
  'gif',
  'svg',
  'webp',
  'avif',
  'bmp',
  'ico',
  'pdf',
  'mp4',
  'webm',
  'mov',
  'mp3',
  'wav',
  'zip',
  'gz',
  'tar',
  'docx',
  'xlsx',
  'pptx',
  'doc',
  'xls',
  'ppt',
  'woff',
  'woff2',
  'ttf',
  'otf',
  'eot',
  'exe',
  'dll',
  'so',
  'dylib',
  'jar',
  'class',
  'o',
  'a',
  'bin',
  'drawio',
]);

export function parseLineRanges(text: string | null | undefined): LineRange[] {
  if (!text) return [];
  const ranges: LineRange[] = [];
  for (const raw of text.split(',')) {
    const piece = raw.trim().replace(/L/g, '');
    if (piece === '') continue;
    const dash = piece.indexOf('-');
    const first = Number(dash < 0 ? piece : piece.slice(0, dash));
    const second = dash < 0 ? first : Number(piece.slice(dash + 1));
    const start = Math.min(first, second);
    const end = Math.max(first, second);
    if (!Number.isFinite(start) || start <= 0) continue;
    ranges.push([start, end]);
  }
  return ranges;
}

export function isCodeFilePath(path: string | null | undefined): boolean {
  if (!path) return false;
  const match = /\.([A-Za-z0-9_]+)$/.exec(path);
  return match !== null && !NON_CODE_EXTENSIONS.has(match[1].toLowerCase());
}

export function parseCodeRef(text: string | null | undefined): CodeRef | null {
  if (typeof text !== 'string') return null;
  const match = CODE_REF_PATTERN.exec(text.trim());
  if (!match || !isCodeFilePath(match[1])) return null;
  return { path: match[1], ranges: parseLineRanges(match[2]) };
}

export function rangesFromHash(fragment: string | null | undefined): LineRange[] {
  const match = fragment ? HASH_RANGES_PATTERN.exec(fragment) : null;
  return match ? parseLineRanges(match[1]) : [];
}

const FENCE_LINE = /^\s*(`{3,}|~{3,})/;
const INLINE_CODE = /(`+)([^`]+?)\1(?!`)/g;

/** The file references of one text, read from its start as far as time allows. */
export class CodeRefScan {
  private readonly found = new Set<string>();
  private fence: string | null = null;
  // Where the next line starts (-1 past the end).
  private at = 0;

  constructor(private readonly markdown: string) {}

  get done(): boolean {
    return this.at < 0;
  }

  /** Reads on until the end or `deadline` (a performance.now()). */
  advance(deadline = Infinity): boolean {
    let checked = 0;
    while (this.at >= 0) {
      this.readLine();
      if ((checked += 1) % LINES_PER_CLOCK_READ === 0 && performance.now() >= deadline) break;
    }
    return this.done;
  }

  /** The distinct paths, in order of first occurrence. */
  refs(): string[] {
    this.advance();
    return [...this.found];
  }

  private readLine() {
    const end = this.markdown.indexOf('\n', this.at);
    const line = this.markdown.slice(this.at, end < 0 ? this.markdown.length : end);
    this.at = end < 0 ? -1 : end + 1;
    const fenceMatch = FENCE_LINE.exec(line);
    if (fenceMatch) {
      const character = fenceMatch[1][0];
      if (this.fence === null) this.fence = character;
      else if (this.fence === character) this.fence = null;
      return;
    }
    if (this.fence !== null || !line.includes('`')) return;
    // An exec loop: matchAll costs the web view fifteen times as much on a long document.
    INLINE_CODE.lastIndex = 0;
    for (let span = INLINE_CODE.exec(line); span !== null; span = INLINE_CODE.exec(line)) {
      // A reference names a file with an extension.
      const ref = span[2].includes('.') ? parseCodeRef(span[2]) : null;
      if (ref) this.found.add(ref.path);
    }
  }
}

// The viewer and the editor's rendered pane ask for the same long text in turn: the last scan
// is shared, however far it has come.
let lastScan: { markdown: string; scan: CodeRefScan } | null = null;

export function codeRefScan(markdown: string): CodeRefScan {
  if (lastScan?.markdown !== markdown) lastScan = { markdown, scan: new CodeRefScan(markdown) };
  return lastScan.scan;
}

/** The distinct paths of the document's file references, in order of first occurrence. */
export function findCodeRefs(markdown: string): string[] {
  return codeRefScan(markdown).refs();
}
