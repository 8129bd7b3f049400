// Heading ids computed once from the Markdown source, so that the rendered headings, the
// document map and in-page links written as "#slug" agree.
import { LINES_PER_CLOCK_READ } from '../../../shared/backgroundSlices';
import { parseFrontMatter } from '../frontMatter';

export interface HeadingEntry {
  id: string;
  text: string;
  level: number;
  /** 1-based line of the heading in the source. */
  line: number;
}

export interface HeadingNode extends HeadingEntry {
  children: HeadingNode[];
}

export const DEFAULT_HEADING_DEPTH = 4;

export function cleanHeadingText(text: string): string {
  return text
    .replace(/!\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/[*_`~]/g, '')
    .replace(/<[^>]*>/g, '')
    .replace(/\s+/g, ' ')
    .trim();
}

export function slugify(text: string): string {
  const slug = cleanHeadingText(text)
    .toLowerCase()
    .normalize('NFKD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/&/g, ' and ')
    .replace(/[^a-z0-9\u00c0-\u024f\s-]/g, '')
    .replace(/\s+/g, '-')
    .replace(/-+/g, '-')
    .replace(/^-/, '')
    .replace(/-$/, '');
  return slug === '' ? 'section' : slug;
}

export function uniqueSlug(text: string, counts: Map<string, number>): string {
  const slug = slugify(text);
  const uses = (counts.get(slug) ?? 0) + 1;
  counts.set(slug, uses);
  return uses === 1 ? slug : `${slug}-${uses}`;
}

const FENCE = /^(```|~~~)/;
const ATX_HEADING = /^[ \t]{0,3}(#{1,6})[ \t]+(.+?)(?:[ \t]+#+)?[ \t]*$/;
const SETEXT_UNDERLINE = /^(={3,}|-{3,})$/;

// Whether a "#" follows at most three spaces or tabs at the line's start.
function mayOpenAtx(line: string): boolean {
  for (let index = 0; index < 4 && index < line.length; index += 1) {
    const char = line[index];
    if (char === '#') return true;
    if (char !== ' ' && char !== '\t') return false;
  }
  return false;
}

/** The document's headings, found from its start only as far as a caller needs. */
export interface HeadingIdLookup {
  get(line: number): string | undefined;
  /** The headings found so far, in order; more are only ever added at the end. */
  found(): readonly HeadingEntry[];
  /** Every heading: finds the rest first. */
  all(): readonly HeadingEntry[];
}

/**
 * The headings of one text, found from its start as far as asked: a heading's id depends only on
 * the headings before it, so the ids of the first lines need none of the rest of the text.
 */
export class HeadingScan {
  readonly headings: HeadingEntry[] = [];
  private readonly idsByLine = new Map<number, string>();
  private readonly counts = new Map<string, number>();
  private inFence = false;
  // The next line to read: its 0-based index and where it starts (-1 past the end).
  private index = 0;
  private at = 0;
  // That line's text, once read for a look ahead.
  private ahead: string | null = null;

  constructor(
    private readonly markdown: string,
    private readonly maxDepth = DEFAULT_HEADING_DEPTH,
  ) {
    if (!markdown) this.at = -1;
    // Front matter is metadata: none of its lines is a heading.
    const frontMatter = markdown ? parseFrontMatter(markdown) : null;
    if (frontMatter) {
      this.index = frontMatter.lineCount;
      this.at = frontMatter.end < markdown.length ? frontMatter.end + 1 : -1;
    }
  }

  get done(): boolean {
    return this.at < 0;
  }

  /** The id of the heading at this 1-based line, if one starts there. */
  idAt(line: number): string | undefined {
    this.scanTo(line);
    return this.idsByLine.get(line);
  }

  /** Reads on until the first `lineCount` lines are done, or until `deadline` (a performance.now()). */
  scanTo(lineCount: number, deadline = Infinity): boolean {
    let checked = 0;
    while (this.at >= 0 && this.index < lineCount) {
      this.scanLine();
      if ((checked += 1) % LINES_PER_CLOCK_READ === 0 && performance.now() >= deadline) break;
    }
    return this.done;
  }

  all(): HeadingEntry[] {
    this.scanTo(Infinity);
    return this.headings;
  }

  private read(): string {
    if (this.ahead !== null) {
      const line = this.ahead;
      this.ahead = null;
      this.skipLine();
      return line;
    }
    const line = this.peekRaw();
    this.skipLine();
    return line;
  }

  private peek(): string | null {
    if (this.at < 0) return null;
    this.ahead ??= this.peekRaw();
    return this.ahead;
  }

  // As split(/\r?\n/) makes it.
  private peekRaw(): string {
    const newline = this.markdown.indexOf('\n', this.at);
    if (newline < 0) return this.markdown.slice(this.at);
    const crlf = newline > this.at && this.markdown.charCodeAt(newline - 1) === 13;
    return this.markdown.slice(this.at, crlf ? newline - 1 : newline);
  }

  private skipLine() {
    const end = this.markdown.indexOf('\n', this.at);
    this.at = end < 0 ? -1 : end + 1;
    this.index += 1;
  }

  private add(rawText: string, level: number, index: number) {
    const text = cleanHeadingText(rawText);
    if (level <= this.maxDepth && text !== '') {
      const id = uniqueSlug(text, this.counts);
      this.headings.push({ id, text, level, line: index + 1 });
      this.idsByLine.set(index + 1, id);
    }
  }

  private scanLine() {
    const index = this.index;
    const line = this.read();
    const trimmed = line.trim();
    // Either fence kind closes either.
    if (FENCE.test(trimmed)) {
      this.inFence = !this.inFence;
      return;
    }
    if (this.inFence || trimmed === '') return;

    // Most lines of a long document are no heading: the patterns run only where one can start.
    const atx = mayOpenAtx(line) ? ATX_HEADING.exec(line) : null;
    if (atx) {
      this.add(atx[2], atx[1].length, index);
      return;
    }
    const next = this.peek()?.trim() ?? '';
    const underline = next[0] === '=' || next[0] === '-' ? SETEXT_UNDERLINE.exec(next) : null;
    if (underline) {
      this.add(trimmed, underline[1].startsWith('=') ? 1 : 2, index);
      this.read();
    }
  }
}

// The page's map, the renderer and the export ask for the same long text in turn: the last scan
// is shared, however far it has come.
let lastScan: HeadingScan | null = null;
let lastScanOf: { markdown: string; maxDepth: number } | null = null;

export function headingScan(markdown: string, maxDepth = DEFAULT_HEADING_DEPTH): HeadingScan {
  if (!lastScan || lastScanOf?.markdown !== markdown || lastScanOf.maxDepth !== maxDepth) {
    lastScan = new HeadingScan(markdown, maxDepth);
    lastScanOf = { markdown, maxDepth };
  }
  return lastScan;
}

export function extractHeadings(markdown: string, maxDepth = DEFAULT_HEADING_DEPTH): HeadingEntry[] {
  return headingScan(markdown, maxDepth).all();
}
