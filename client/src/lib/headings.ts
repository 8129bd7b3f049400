// Heading ids computed once from the Markdown source, so that the rendered headings, the
// document map and in-page links written as "#slug" agree.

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

// The page's map and the renderer ask for the same long text in turn: the last answer is kept.
let lastHeadings: { markdown: string; maxDepth: number; headings: HeadingEntry[] } | null = null;

export function extractHeadings(markdown: string, maxDepth = DEFAULT_HEADING_DEPTH): HeadingEntry[] {
  if (lastHeadings && lastHeadings.markdown === markdown && lastHeadings.maxDepth === maxDepth) {
    return lastHeadings.headings;
  }
  const headings = headingsOf(markdown, maxDepth);
  lastHeadings = { markdown, maxDepth, headings };
  return headings;
}

function headingsOf(markdown: string, maxDepth: number): HeadingEntry[] {
  if (!markdown) return [];
  const lines = markdown.split(/\r?\n/);
  const counts = new Map<string, number>();
  const headings: HeadingEntry[] = [];
  const add = (rawText: string, level: number, index: number) => {
    const text = cleanHeadingText(rawText);
    if (level <= maxDepth && text !== '') {
      headings.push({ id: uniqueSlug(text, counts), text, level, line: index + 1 });
    }
  };

  let inFence = false;
  for (let i = 0; i < lines.length; i += 1) {
    const line = lines[i];
    const trimmed = line.trim();
    // Either fence kind closes either.
    if (FENCE.test(trimmed)) {
      inFence = !inFence;
      continue;
    }
    if (inFence || trimmed === '') continue;

    // Most lines of a long document are no heading: the patterns run only where one can start.
    const atx = mayOpenAtx(line) ? ATX_HEADING.exec(line) : null;
    if (atx) {
      add(atx[2], atx[1].length, i);
      continue;
    }
    const next = i + 1 < lines.length ? lines[i + 1].trim() : '';
    const underline = next[0] === '=' || next[0] === '-' ? SETEXT_UNDERLINE.exec(next) : null;
    if (underline) {
      add(trimmed, underline[1].startsWith('=') ? 1 : 2, i);
      i += 1;
    }
  }
  return headings;
}

export function buildHeadingTree(entries: readonly HeadingEntry[]): HeadingNode[] {
  const roots: HeadingNode[] = [];
  const stack: HeadingNode[] = [];
  for (const entry of entries) {
    const node: HeadingNode = { ...entry, children: [] };
    while (stack.length > 0 && stack[stack.length - 1].level >= entry.level) stack.pop();
    const parent = stack[stack.length - 1];
    if (parent) parent.children.push(node);
    else roots.push(node);
    stack.push(node);
  }
  return roots;
}
