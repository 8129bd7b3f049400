// Text helpers of the code viewer: escaping, line splitting of highlighted HTML, find and marks.
// Positions are UTF-16 code units of the raw text.
import { apiUrl } from '../../shared/bridge/api';
import type { LineRange } from './codeRefs';
import { encodePath } from '../../shared/bridge/docPaths';
import { readStored } from '../../shared/storage';

export interface CodeTarget {
  /** Project-relative, "/" separators. */
  path: string;
  ranges: LineRange[];
}

export interface LineMatch {
  line: number;
  start: number;
  end: number;
}

export const CODE_LINE_HEIGHT = 20;
export const FIND_MATCH_LIMIT = 10000;
export const HIGHLIGHT_AUTO_LIMIT = 100 * 1024;
export const HIGHLIGHT_LIMIT = 1024 * 1024;
export const CODE_VIEWER_MAXIMIZED_KEY = 'vorlin.codeViewer.maximized';

export function codeFileUrl(path: string, projectId?: string | null): string {
  return apiUrl(`/api/code-files/${encodePath(path)}`, projectId);
}

export function escapeCodeHtml(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// Only the highlighter's own span tags pass; anything else that looks like markup is shown as text.
const HTML_TOKEN = /<span(?: class="[\w\- ]*")?>|<\/span>|\n|<|[^<\n]+/g;

export function splitHighlightedLines(html: string): string[] {
  const lines: string[] = [];
  const open: string[] = [];
  let line = '';
  for (const [token] of html.matchAll(HTML_TOKEN)) {
    if (token === '\n') {
      lines.push(line + '</span>'.repeat(open.length));
      line = open.join('');
    } else if (token === '</span>') {
      if (open.length === 0) continue;
      open.pop();
      line += token;
    } else if (token.startsWith('<span')) {
      open.push(token);
      line += token;
    } else {
      line += token === '<' ? '&lt;' : token.replace(/>/g, '&gt;');
    }
  }
  lines.push(line + '</span>'.repeat(open.length));
  return lines;
}

// Lower case that keeps every character's length, so positions in the folded text are those of
// the raw text ("İ" would otherwise become two code units).
export function foldCase(text: string): string {
  const lower = text.toLowerCase();
  if (lower.length === text.length) return lower;
  let folded = '';
  for (const character of text) {
    const low = character.toLowerCase();
    if (low.length === character.length) folded += low;
    else {
      const first = String.fromCodePoint(low.codePointAt(0) ?? 0);
      folded += first.length === character.length ? first : character;
    }
  }
  return folded;
}

const WORD_CHAR = /^[\p{L}\p{N}_]$/u;

export function isWordChar(character: string | undefined): boolean {
  return character !== undefined && character !== '' && WORD_CHAR.test(character);
}

export interface FindOptions {
  caseSensitive?: boolean;
  wholeWord?: boolean;
}

export function findInLines(
  lines: readonly string[],
  query: string,
  { caseSensitive = false, wholeWord = false }: FindOptions = {},
): LineMatch[] {
  const matches: LineMatch[] = [];
  if (query === '') return matches;
  const needle = caseSensitive ? query : foldCase(query);
  for (let line = 0; line < lines.length; line += 1) {
    const text = caseSensitive ? lines[line] : foldCase(lines[line]);
    let from = 0;
    for (;;) {
      const start = text.indexOf(needle, from);
      if (start < 0) break;
      const end = start + needle.length;
      if (wholeWord && (isWordChar(text[start - 1]) || isWordChar(text[end]))) {
        from = start + 1;
        continue;
      }
      matches.push({ line, start, end });
      if (matches.length >= FIND_MATCH_LIMIT) return matches;
      from = end;
    }
  }
  return matches;
}

const ENTITY = /^&(?:#\d+|#x[0-9a-fA-F]+|[A-Za-z]+);/;

export function markMatchesInHtml(html: string, matches: readonly LineMatch[], active = -1): string {
  if (matches.length === 0) return html;
  let out = '';
  let count = 0;
  let current = 0;
  let openTag = '';
  const openMark = () => {
    openTag = `<mark class="code-viewer-match${current === active ? ' code-viewer-match--active' : ''}">`;
    out += openTag;
  };
  // A mark is never left open across a tag: it is closed before the tag and reopened before the
  // next character of the same match.
  let suspended = false;
  let index = 0;
  while (index < html.length) {
    if (html[index] === '<') {
      const close = html.indexOf('>', index);
      const tag = html.slice(index, close < 0 ? html.length : close + 1);
      if (openTag && !suspended) {
        out += '</mark>';
        suspended = true;
      }
      out += tag;
      index += tag.length;
      continue;
    }
    if (suspended) {
      out += openTag;
      suspended = false;
    }
    if (!openTag && current < matches.length && matches[current].start === count) openMark();
    const entity = html[index] === '&' ? ENTITY.exec(html.slice(index, index + 12)) : null;
    const piece = entity ? entity[0] : html[index];
    out += piece;
    index += piece.length;
    count += 1;
    if (openTag && matches[current].end === count) {
      out += '</mark>';
      openTag = '';
      current += 1;
    }
  }
  if (openTag && !suspended) out += '</mark>';
  return out;
}

export function isLineInRanges(line: number, ranges: readonly LineRange[]): boolean {
  return ranges.some(([start, end]) => start <= line && line <= end);
}

export function formatLineRanges(ranges: readonly LineRange[]): string {
  return ranges.map(([start, end]) => (start === end ? `${start}` : `${start}-${end}`)).join(', ');
}

export function readCodeViewerMaximized(): boolean {
  return readStored(CODE_VIEWER_MAXIMIZED_KEY) === 'true';
}

export const CODE_VIEWER_OVERLAY_CLASS = 'code-viewer-overlay';

/** Dialogs beneath the viewer leave its keys alone while it is open. */
export function isCodeViewerOpen(): boolean {
  return typeof document !== 'undefined' && document.querySelector(`.${CODE_VIEWER_OVERLAY_CLASS}`) !== null;
}
