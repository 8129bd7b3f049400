// File references written in a document's inline code, such as src/main.py:10-20 or util.ts#L5.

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
  'md', 'markdown', 'png', 'jpg', 'jpeg', 'gif', 'svg', 'webp', 'avif', 'bmp', 'ico', 'pdf',
  'mp4', 'webm', 'mov', 'mp3', 'wav', 'zip', 'gz', 'tar', 'docx', 'xlsx', 'pptx', 'doc', 'xls',
  'ppt', 'woff', 'woff2', 'ttf', 'otf', 'eot', 'exe', 'dll', 'so', 'dylib', 'jar', 'class', 'o',
  'a', 'bin', 'drawio',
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

// The viewer and the editor's rendered pane ask for the same long text in turn: the last answer
// is kept.
let lastRefs: { markdown: string; refs: string[] } | null = null;

/** The distinct paths of the document's file references, in order of first occurrence. */
export function findCodeRefs(markdown: string): string[] {
  if (lastRefs?.markdown !== markdown) lastRefs = { markdown, refs: codeRefsOf(markdown) };
  return [...lastRefs.refs];
}

function codeRefsOf(markdown: string): string[] {
  const found = new Set<string>();
  let fence: string | null = null;
  for (const line of markdown.split('\n')) {
    const fenceMatch = FENCE_LINE.exec(line);
    if (fenceMatch) {
      const character = fenceMatch[1][0];
      if (fence === null) fence = character;
      else if (fence === character) fence = null;
      continue;
    }
    if (fence !== null || !line.includes('`')) continue;
    // An exec loop: matchAll costs the web view fifteen times as much on a long document.
    INLINE_CODE.lastIndex = 0;
    for (let span = INLINE_CODE.exec(line); span !== null; span = INLINE_CODE.exec(line)) {
      // A reference names a file with an extension.
      const ref = span[2].includes('.') ? parseCodeRef(span[2]) : null;
      if (ref) found.add(ref.path);
    }
  }
  return [...found];
}
