// A long document is rendered in pieces so that the page's thread is never held for long: the
// source is cut between top-level blocks, where cutting changes nothing the reader sees.
import { LINES_PER_CLOCK_READ } from '../../../shared/backgroundSlices';

export interface MarkdownChunk {
  text: string;
  /** Lines before the chunk in the whole source, for the headings' source lines. */
  lineOffset: number;
}

export const CHUNK_CHARS = 4096;
// A paragraph on one line longer than this is cut before words into paragraphs of their own.
const LONG_LINE = 16 * CHUNK_CHARS;
const PARAGRAPH_START = /^\p{L}/u;
// Another first character may open a block other than a paragraph (an indent, a heading, a quote,
// a list item, a table row, raw HTML, a fence, a definition, a break).
const MAY_OPEN_BLOCK = /^(?:[ \t#>*+\-=_|<`~[!\\$]|\d{1,9}[.)])/;
// Inline markup that may reach across a blank: a cut through it would change what it shows.
const SPANNING_MARKUP = /[*_`~[\]<>\\$]/;
const WORD_AFTER_BLANK = / (?=\p{L})/gu;

const FENCE = /^\s{0,3}(`{3,}|~{3,})/;
// Raw HTML blocks that run to their closing tag, blank lines included.
const RAW_BLOCK_OPEN = /^\s{0,3}<(pre|script|style|textarea)(?:[\s>]|$)/i;
// Lines that may continue the block before them across a blank line: indented lines, list items,
// block quotes, table rows.
const CONTINUES = /^(?:[ \t>]|[-*+|](?:[ \t]|$)|\d{1,9}[.)](?:[ \t]|$))/;
const DEFINITION = /^ {0,3}\[([^\]\n]{1,200})\]:[ \t]*\S/;

// What a line must not hold to be cut anywhere: blanks, markup that spans characters, entities
// and what starts a link of its own (a blob of base64 holds none of these).
const CUT_ANYWHERE_BREAKER = /[\s*_`~[\]<>\\$&:@.]/;

// Each piece starts with a letter, so it is a paragraph again; a line without blanks is cut
// inside a run of letters, or anywhere when it holds no markup at all: one piece of such a line
// cannot open a block, as none has a blank (no list item or heading) and none of its openers.
function cutLongLine(line: string): string[] {
  const pieces: string[] = [];
  let start = 0;
  const anywhere = !CUT_ANYWHERE_BREAKER.test(line);
  while (line.length - start > 2 * CHUNK_CHARS) {
    const piece = line.slice(start, start + CHUNK_CHARS);
    // A piece of dashes only would be a rule.
    if (anywhere && !/^-+$/.test(piece)) {
      pieces.push(piece);
      start += CHUNK_CHARS;
      continue;
    }
    WORD_AFTER_BLANK.lastIndex = start + CHUNK_CHARS;
    const blank = WORD_AFTER_BLANK.exec(line);
    if (blank && blank.index < start + 2 * CHUNK_CHARS) {
      pieces.push(line.slice(start, blank.index));
      start = blank.index + 1;
    } else if (
      PARAGRAPH_START.test(line.slice(start + CHUNK_CHARS, start + CHUNK_CHARS + 2)) &&
      /\p{L}$/u.test(line.slice(start + CHUNK_CHARS - 2, start + CHUNK_CHARS))
    ) {
      pieces.push(line.slice(start, start + CHUNK_CHARS));
      start += CHUNK_CHARS;
    } else break;
  }
  pieces.push(line.slice(start));
  return pieces;
}

// A line that starts with neither a letter nor any block's opening, holds no markup that spans
// words, and stands between blank lines is a paragraph of plain text: cut at any blank, its pieces
// are the same words.
function plainParagraph(line: string, blankBefore: boolean, blankAfter: boolean): boolean {
  return blankBefore && blankAfter && !MAY_OPEN_BLOCK.test(line) && !SPANNING_MARKUP.test(line);
}

interface Definition {
  label: string;
  line: string;
}

// Reference links and footnotes resolve against definitions anywhere in the document.
function withDefinitions(
  chunks: readonly MarkdownChunk[],
  definitions: readonly Definition[],
  many: boolean,
): MarkdownChunk[] {
  if (definitions.length === 0 || !many) return [...chunks];
  return chunks.map((chunk) => {
    const lower = chunk.text.toLowerCase();
    const used = definitions.filter((definition) => lower.includes(`[${definition.label}]`));
    if (used.length === 0) return chunk;
    return { ...chunk, text: `${chunk.text}\n\n${used.map((definition) => definition.line).join('\n')}` };
  });
}

/**
 * The chunks of one source, cut from its start as far as asked, so that the first screen needs
 * only the first of them.
 */
export class MarkdownSplit {
  private readonly chunks: MarkdownChunk[] = [];
  private readonly definitions: Definition[] = [];
  // The next line: its 0-based index and where it starts (-1 past the end).
  private index = 0;
  private at = 0;
  private previousBlank = false;
  // The chunk being gathered: its first line, where it starts and ends, how many lines it has.
  private start = 0;
  private from = 0;
  private to = 0;
  private lines = 0;
  private fence: string | null = null;
  private rawBlock: string | null = null;
  private seeming: Definition[] | null = null;

  constructor(private readonly source: string) {
    if (source.length <= 2 * CHUNK_CHARS) {
      this.chunks.push({ text: source, lineOffset: 0 });
      this.at = -1;
    }
  }

  get done(): boolean {
    return this.at < 0;
  }

  /** How many chunks are cut so far. */
  get count(): number {
    return this.chunks.length;
  }

  /** Cuts on until `chunkCount` chunks are out, the end, or `deadline` (a performance.now()). */
  advance(chunkCount = Infinity, deadline = Infinity): boolean {
    let checked = 0;
    while (this.at >= 0 && this.chunks.length < chunkCount) {
      this.cutLine();
      if ((checked += 1) % LINES_PER_CLOCK_READ === 0 && performance.now() >= deadline) break;
    }
    return this.done;
  }

  /** Every chunk, once all are cut. */
  result(): MarkdownChunk[] {
    this.advance();
    return withDefinitions(this.chunks, this.definitions, this.chunks.length > 1);
  }

  /**
   * The first chunks cut so far, before the rest of the source is read: with the definitions
   * that the lines of the whole source seem to hold (one in a code block would count too).
   */
  firstChunks(): MarkdownChunk[] {
    if (this.done) return this.result();
    this.seeming ??= this.seemingDefinitions();
    return withDefinitions(this.chunks, this.seeming, true);
  }

  private seemingDefinitions(): Definition[] {
    const definitions: Definition[] = [];
    for (let hit = this.source.indexOf(']:'); hit >= 0; hit = this.source.indexOf(']:', hit + 2)) {
      const lineStart = this.source.lastIndexOf('\n', hit) + 1;
      const lineEnd = this.source.indexOf('\n', hit);
      const line = this.source.slice(lineStart, lineEnd < 0 ? this.source.length : lineEnd);
      const definition = DEFINITION.exec(line);
      if (definition) definitions.push({ label: definition[1].toLowerCase(), line });
      if (lineEnd < 0) break;
      hit = lineEnd - 1;
    }
    return definitions;
  }

  private flush(nextStart: number) {
    if (this.lines > 0) this.chunks.push({ text: this.source.slice(this.from, this.to), lineOffset: this.start });
    this.lines = 0;
    this.start = nextStart;
  }

  // Whether the line after the one just read is blank or missing.
  private nextBlank(): boolean {
    if (this.at < 0) return true;
    const end = this.source.indexOf('\n', this.at);
    return this.source.slice(this.at, end < 0 ? this.source.length : end).trim() === '';
  }

  private cutLine() {
    const index = this.index;
    const lineStart = this.at;
    const end = this.source.indexOf('\n', lineStart);
    const lineEnd = end < 0 ? this.source.length : end;
    const line = this.source.slice(lineStart, lineEnd);
    this.at = end < 0 ? -1 : end + 1;
    this.index += 1;
    const blankBefore = this.previousBlank;
    this.previousBlank = line.trim() === '';
    if (this.fence !== null) {
      const closing = line.trim();
      if (closing.startsWith(this.fence) && /^(`+|~+)$/.test(closing)) this.fence = null;
    } else if (this.rawBlock !== null) {
      if (line.toLowerCase().includes(`</${this.rawBlock}`)) this.rawBlock = null;
    } else {
      const opened = FENCE.exec(line);
      const raw = opened ? null : RAW_BLOCK_OPEN.exec(line);
      // The chunk's characters, line ends included.
      const chars = this.lines > 0 ? this.to - this.from + 1 : 0;
      const boundary = chars >= CHUNK_CHARS && index > 0 && blankBefore && !this.previousBlank && !CONTINUES.test(line);
      if (boundary) this.flush(index);
      if (opened) this.fence = opened[1];
      else if (raw && !line.toLowerCase().includes(`</${raw[1].toLowerCase()}`)) this.rawBlock = raw[1].toLowerCase();
      const definition = DEFINITION.exec(line);
      if (definition) this.definitions.push({ label: definition[1].toLowerCase(), line });
      if (
        line.length > LONG_LINE &&
        (PARAGRAPH_START.test(line) || plainParagraph(line, blankBefore || index === 0, this.nextBlank()))
      ) {
        // Each piece a chunk of its own; they keep the line's number.
        this.flush(index);
        for (const piece of cutLongLine(line)) this.chunks.push({ text: piece, lineOffset: index });
        this.start = index + 1;
        if (this.at < 0) this.flush(this.index);
        return;
      }
    }
    if (this.lines === 0) {
      this.start = index;
      this.from = lineStart;
    }
    this.to = lineEnd;
    this.lines += 1;
    if (this.at < 0) this.flush(this.index);
  }
}

/** The source in chunks of about CHUNK_CHARS; a short one stays whole. */
export function splitMarkdownChunks(source: string): MarkdownChunk[] {
  return new MarkdownSplit(source).result();
}
