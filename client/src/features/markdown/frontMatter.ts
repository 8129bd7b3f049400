// YAML front matter: a block of metadata between "---" lines at the very start of a document, as
// documentation site generators write it. It is shown as a table of its keys and values, not as
// Markdown; everything after it is Markdown as before.

export interface FrontMatterEntry {
  key: string;
  value: string;
}

export interface FrontMatter {
  entries: FrontMatterEntry[];
  /** Lines the block takes, both delimiter lines included. */
  lineCount: number;
  /** Where the text after the block starts: the line break that ends its closing line. */
  end: number;
}

const OPENING = /^---[ \t]*$/;
const CLOSING = /^(?:---|\.\.\.)[ \t]*$/;
// A top-level key: a plain word (no leading indicator character) or a quoted text, then ":".
const KEY_LINE =
  /^(?:"((?:[^"\\]|\\.)*)"|'((?:[^']|'')*)'|([^\s#:\-?[\]{},&*!|>'"%@`][^:]*?|-[^\s:][^:]*?))[ \t]*:(?:[ \t]+(.*))?$/;
const BLOCK_INDICATOR = /^[|>][+-]?[0-9]?$/;

function unquote(value: string): string {
  const text = value.trim();
  if (text.length >= 2 && text.startsWith('"') && text.endsWith('"')) return text.slice(1, -1).replace(/\\"/g, '"');
  if (text.length >= 2 && text.startsWith("'") && text.endsWith("'")) return text.slice(1, -1).replace(/''/g, "'");
  return text;
}

// Lines as split(/\r?\n/) gives them, read from `at` without splitting the whole text.
function lineAt(text: string, at: number): { line: string; next: number } {
  const newline = text.indexOf('\n', at);
  const stop = newline < 0 ? text.length : newline;
  const line = text.slice(at, stop > at && text.charCodeAt(stop - 1) === 13 ? stop - 1 : stop);
  return { line, next: newline < 0 ? -1 : newline + 1 };
}

/**
 * The front matter at the very start of the text, or null: the first line is "---", a later line
 * "---" or "..." closes the block, and the lines between read as a YAML mapping (top-level keys,
 * indented or list continuations, comments). An unterminated block, or one that is no mapping,
 * is plain Markdown.
 */
export function parseFrontMatter(text: string): FrontMatter | null {
  const start = text.charCodeAt(0) === 0xfeff ? 1 : 0;
  if (!text.startsWith('---', start)) return null;
  const first = lineAt(text, start);
  if (!OPENING.test(first.line) || first.next < 0) return null;
  const entries: FrontMatterEntry[] = [];
  const pending: string[] = [];
  const flush = () => {
    const last = entries[entries.length - 1];
    if (last && pending.length > 0) {
      const inline = BLOCK_INDICATOR.test(last.value) ? '' : last.value;
      last.value = [inline, ...pending].filter((part) => part !== '').join('\n');
    }
    pending.length = 0;
  };
  let at = first.next;
  let lineCount = 1;
  while (at >= 0) {
    const { line, next } = lineAt(text, at);
    lineCount += 1;
    if (CLOSING.test(line)) {
      flush();
      if (entries.length === 0) return null;
      return { entries, lineCount, end: next < 0 ? text.length : next - 1 };
    }
    const trimmed = line.trim();
    if (trimmed === '' || trimmed.startsWith('#')) {
      // Blank lines and comments carry nothing.
    } else if (/^[ \t]/.test(line) || /^-(?:[ \t]|$)/.test(line)) {
      if (entries.length === 0) return null;
      pending.push(trimmed.replace(/^-[ \t]*/, '').trim());
    } else {
      const key = KEY_LINE.exec(line);
      if (!key) return null;
      flush();
      entries.push({
        key: (key[1] ?? key[2]?.replace(/''/g, "'") ?? key[3]).trim(),
        value: unquote(key[4] ?? ''),
      });
    }
    at = next;
  }
  return null;
}

/**
 * The text with its front matter's lines emptied: line numbers stay as written, so headings,
 * find and the rendered text keep agreeing on them. A text without front matter is returned as is.
 */
export function maskFrontMatter(text: string, frontMatter = parseFrontMatter(text)): string {
  if (!frontMatter) return text;
  return '\n'.repeat(frontMatter.lineCount - 1) + text.slice(frontMatter.end);
}
