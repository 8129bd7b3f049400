// A long document is rendered in pieces so that the page's thread is never held for long: the
// source is cut between top-level blocks, where cutting changes nothing the reader sees.
export interface MarkdownChunk {
  text: string;
  /** Lines before the chunk in the whole source, for the headings' source lines. */
  lineOffset: number;
}

export const CHUNK_CHARS = 4096;
// A paragraph on one line longer than this is cut before words into paragraphs of their own.
const LONG_LINE = 16 * CHUNK_CHARS;
const PARAGRAPH_START = /^\p{L}/u;
const WORD_AFTER_BLANK = / (?=\p{L})/gu;

const FENCE = /^\s{0,3}(`{3,}|~{3,})/;
// Raw HTML blocks that run to their closing tag, blank lines included.
const RAW_BLOCK_OPEN = /^\s{0,3}<(pre|script|style|textarea)(?:[\s>]|$)/i;
// Lines that may continue the block before them across a blank line: indented lines, list items,
// block quotes, table rows.
const CONTINUES = /^(?:[ \t>]|[-*+|](?:[ \t]|$)|\d{1,9}[.)](?:[ \t]|$))/;
const DEFINITION = /^ {0,3}\[([^\]\n]{1,200})\]:[ \t]*\S/;

// Each piece starts with a letter, so it is a paragraph again; a line without blanks is cut
// inside a run of letters.
function cutLongLine(line: string): string[] {
  const pieces: string[] = [];
  let start = 0;
  while (line.length - start > 2 * CHUNK_CHARS) {
    WORD_AFTER_BLANK.lastIndex = start + CHUNK_CHARS;
    const blank = WORD_AFTER_BLANK.exec(line);
    if (blank && blank.index < start + 2 * CHUNK_CHARS) {
      pieces.push(line.slice(start, blank.index));
      start = blank.index + 1;
    } else if (PARAGRAPH_START.test(line.slice(start + CHUNK_CHARS, start + CHUNK_CHARS + 2)) && /\p{L}$/u.test(line.slice(start + CHUNK_CHARS - 2, start + CHUNK_CHARS))) {
      pieces.push(line.slice(start, start + CHUNK_CHARS));
      start += CHUNK_CHARS;
    } else break;
  }
  pieces.push(line.slice(start));
  return pieces;
}

/** The source in chunks of about CHUNK_CHARS; a short one stays whole. */
export function splitMarkdownChunks(source: string): MarkdownChunk[] {
  if (source.length <= 2 * CHUNK_CHARS) return [{ text: source, lineOffset: 0 }];
  const lines = source.split('\n');
  const chunks: MarkdownChunk[] = [];
  const definitions: Array<{ label: string; line: string }> = [];
  let current: string[] = [];
  let currentChars = 0;
  let start = 0;
  let fence: string | null = null;
  let rawBlock: string | null = null;
  const flush = (nextStart: number) => {
    if (current.length > 0) chunks.push({ text: current.join('\n'), lineOffset: start });
    current = [];
    currentChars = 0;
    start = nextStart;
  };

  for (let index = 0; index < lines.length; index += 1) {
    const line = lines[index];
    if (fence !== null) {
      const closing = line.trim();
      if (closing.startsWith(fence) && /^(`+|~+)$/.test(closing)) fence = null;
    } else if (rawBlock !== null) {
      if (line.toLowerCase().includes(`</${rawBlock}`)) rawBlock = null;
    } else {
      const opened = FENCE.exec(line);
      const raw = opened ? null : RAW_BLOCK_OPEN.exec(line);
      const boundary =
        currentChars >= CHUNK_CHARS && index > 0 && lines[index - 1].trim() === '' && line.trim() !== '' && !CONTINUES.test(line);
      if (boundary) flush(index);
      if (opened) fence = opened[1];
      else if (raw && !line.toLowerCase().includes(`</${raw[1].toLowerCase()}`)) rawBlock = raw[1].toLowerCase();
      const definition = DEFINITION.exec(line);
      if (definition) definitions.push({ label: definition[1].toLowerCase(), line });
      if (line.length > LONG_LINE && PARAGRAPH_START.test(line)) {
        // Each piece a chunk of its own; they keep the line's number.
        flush(index);
        for (const piece of cutLongLine(line)) {
          chunks.push({ text: piece, lineOffset: index });
        }
        start = index + 1;
        continue;
      }
    }
    current.push(line);
    currentChars += line.length + 1;
  }
  flush(lines.length);

  // Reference links and footnotes resolve against definitions anywhere in the document.
  if (definitions.length > 0 && chunks.length > 1) {
    for (const chunk of chunks) {
      const lower = chunk.text.toLowerCase();
      const used = definitions.filter((definition) => lower.includes(`[${definition.label}]`));
      if (used.length > 0) chunk.text += `\n\n${used.map((definition) => definition.line).join('\n')}`;
    }
  }
  return chunks;
}
