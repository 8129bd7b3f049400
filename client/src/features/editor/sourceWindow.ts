// A very long text cannot sit in one text area: the web view lays out every line of it, at about
// 1.5 µs a character, again on each key. The source pane then holds a window of whole lines of the
// text and keeps the lines before and after it here.

/** Texts longer than this are edited through a window. */
export const WINDOWED_SOURCE_CHARS = 64 * 1024;
/** Lines kept in the window around the lines the user is at. */
export const WINDOW_MARGIN_LINES = 200;
/** A selection up to this long stays whole when the window moves; a longer one is cut at its edge. */
export const WINDOW_SELECTION_CHARS = 256 * 1024;

export interface SourceWindow {
  /** The text before the window: empty, or ending with the line break before its first line. */
  before: string;
  /** The window's lines, as the text area holds them. */
  text: string;
  /** The text after the window: empty, or starting with the line break after its last line. */
  after: string;
  /** Lines before the window. */
  startLine: number;
  /** Lines after the window. */
  linesAfter: number;
}

export function countLines(text: string, from = 0, to = text.length): number {
  let lines = 1;
  for (let at = text.indexOf('\n', from); at !== -1 && at < to; at = text.indexOf('\n', at + 1)) lines += 1;
  return lines;
}

/** The offset where the line (counted from 0) starts; past the last line, the text's length. */
export function lineStart(text: string, line: number): number {
  let offset = 0;
  for (let index = 0; index < line; index += 1) {
    const next = text.indexOf('\n', offset);
    if (next === -1) return text.length;
    offset = next + 1;
  }
  return offset;
}

/** The line (counted from 0) that holds the offset. */
export function lineAt(text: string, offset: number): number {
  return countLines(text, 0, Math.max(0, Math.min(offset, text.length))) - 1;
}

export function wholeText(window: SourceWindow): string {
  return window.before + window.text + window.after;
}

export function windowStart(window: SourceWindow): number {
  return window.before.length;
}

export function totalLines(window: SourceWindow): number {
  return window.startLine + countLines(window.text) + window.linesAfter;
}

/**
 * The window over lines first..last (counted from 0, clamped to the text) with the margin around
 * them. `lines` is the text's line count, when known.
 */
export function windowAround(text: string, first: number, last: number, lines = countLines(text)): SourceWindow {
  const startLine = Math.max(0, Math.min(first, lines - 1) - WINDOW_MARGIN_LINES);
  const endLine = Math.min(lines, Math.max(last, first) + 1 + WINDOW_MARGIN_LINES);
  const start = lineStart(text, startLine);
  let end = lineStart(text, endLine);
  // The line break after the last line belongs to the text after the window.
  if (endLine < lines) end -= 1;
  return {
    before: text.slice(0, start),
    text: text.slice(start, end),
    after: text.slice(end),
    startLine,
    linesAfter: lines - endLine,
  };
}

/**
 * The window for a selection of the whole text (offsets) with the lines the user is at: both ends
 * when the selection is short enough to keep whole, else the end being moved.
 */
export function windowForSelection(
  text: string,
  selection: { start: number; end: number; focus: number },
  lines = countLines(text),
): SourceWindow {
  if (selection.end - selection.start <= WINDOW_SELECTION_CHARS) {
    return windowAround(text, lineAt(text, selection.start), lineAt(text, selection.end), lines);
  }
  const line = lineAt(text, selection.focus);
  return windowAround(text, line, line, lines);
}

/** A whole-text offset inside the window, as an offset of the window's text (clamped). */
export function toWindowOffset(window: SourceWindow, offset: number): number {
  return Math.max(0, Math.min(offset - window.before.length, window.text.length));
}

export interface TextEdit {
  /** Where the edit starts in the whole text. */
  at: number;
  removed: string;
  inserted: string;
}

/**
 * What changed between two texts of the window, taking the caret after the change to place an
 * insertion among equal characters.
 */
export function editBetween(previous: string, next: string, caret: number, offset = 0): TextEdit | null {
  if (previous === next) return null;
  const maxSuffix = Math.min(previous.length, next.length, Math.max(0, next.length - caret));
  let suffix = 0;
  while (suffix < maxSuffix && previous[previous.length - 1 - suffix] === next[next.length - 1 - suffix]) suffix += 1;
  const maxPrefix = Math.min(previous.length, next.length) - suffix;
  let prefix = 0;
  while (prefix < maxPrefix && previous[prefix] === next[prefix]) prefix += 1;
  return {
    at: offset + prefix,
    removed: previous.slice(prefix, previous.length - suffix),
    inserted: next.slice(prefix, next.length - suffix),
  };
}
