// Documents are outside input: containers nested thousands deep make the Markdown parser and the
// page's layout take minutes (or overflow the stack). Like markdown-it, nesting stops at a fixed
// depth and whatever lies deeper is shown as plain text. Two guards: one on the source, so the
// parser never sees the deep stretch, and one on the syntax tree for nesting built over many
// lines (lists by indentation).
import type { Nodes, Parent, Root, RootContent } from 'mdast';
import type { VFile } from 'vfile';

export const MAX_NESTING = 100;

const VOID_TAGS = new Set([
  'area',
  'base',
  'br',
  'col',
  'embed',
  'hr',
  'img',
  'input',
  'link',
  'meta',
  'param',
  'source',
  'track',
  'wbr',
]);
// Elements whose end tag may be left out: the browser closes them, so they do not add depth.
const OPTIONAL_END_TAGS = new Set([
  'p',
  'li',
  'dt',
  'dd',
  'tr',
  'td',
  'th',
  'thead',
  'tbody',
  'tfoot',
  'option',
  'optgroup',
  'rt',
  'rp',
  'colgroup',
  'caption',
  'html',
  'head',
  'body',
]);
const FENCE = /^(`{3,}|~{3,})/;
const TAG = /^<(\/?)([A-Za-z][A-Za-z0-9-]*)/;
const ORDERED_MARKER = /^\d{1,9}[.)]/;

const isBlank = (character: string | undefined) =>
  character === undefined || character === ' ' || character === '\t' || character === '\n' || character === '\r';

interface Depths {
  brackets: number;
  emphasis: number;
  html: number;
  // Closers without an opener: the parser looks back over the whole paragraph for each of them.
  strayBrackets: number;
  strayEmphasis: number;
}

// Lists nest by indentation too, and the parser's work grows with the cube of that depth: a list
// item indented further than this is a sibling at this indentation.
const MAX_LIST_INDENT = 64;
const LIST_ITEM = /^[ \t]*(?:[-*+]|\d{1,9}[.)])(?:[ \t]|$)/;

function capListIndent(line: string): string {
  let width = 0;
  let i = 0;
  while (i < line.length && (line[i] === ' ' || line[i] === '\t')) {
    width += line[i] === '\t' ? 4 : 1;
    i += 1;
  }
  if (width <= MAX_LIST_INDENT || !LIST_ITEM.test(line)) return line;
  return ' '.repeat(MAX_LIST_INDENT) + line.slice(i);
}

// The container markers (">" and list markers) at the start of a line: the index of the first one
// beyond the limit and the length of the whole prefix.
function containerPrefix(line: string): { cut: number; end: number } {
  let depth = 0;
  let i = 0;
  for (;;) {
    let j = i;
    while (j - i < 3 && line[j] === ' ') j += 1;
    const character = line[j];
    let after = -1;
    if (character === '>') after = line[j + 1] === ' ' ? j + 2 : j + 1;
    else if (
      (character === '-' || character === '*' || character === '+') &&
      isBlank(line[j + 1]) &&
      j + 1 < line.length
    ) {
      after = j + 2;
    } else {
      const ordered = ORDERED_MARKER.exec(line.slice(j, j + 11));
      if (ordered && isBlank(line[j + ordered[0].length]) && j + ordered[0].length < line.length) {
        after = j + ordered[0].length + 1;
      }
    }
    if (after < 0) return { cut: -1, end: i };
    depth += 1;
    if (depth > MAX_NESTING) return { cut: j, end: i };
    i = after;
  }
}

// The position of the marker's own character that a backslash turns into text.
function markerCharacter(line: string, at: number): number {
  const ordered = ORDERED_MARKER.exec(line.slice(at, at + 11));
  return ordered ? at + ordered[0].length - 1 : at;
}

// Inline nesting on one line: link and image brackets, emphasis and strike-through runs, raw
// HTML elements. Openers beyond the limit become text.
function limitInline(line: string, from: number, depths: Depths): string {
  let out = '';
  let copied = 0;
  const escape = (at: number, replacement: string, skip: number) => {
    out += line.slice(copied, at) + replacement;
    copied = at + skip;
  };
  let i = from;
  while (i < line.length) {
    const character = line[i];
    if (character === '\\') {
      i += 2;
      continue;
    }
    if (character === '`') {
      let run = i;
      while (line[run] === '`') run += 1;
      const ticks = line.slice(i, run);
      const close = line.indexOf(ticks, run);
      i = close < 0 ? run : close + ticks.length;
      continue;
    }
    if (character === '[') {
      if (depths.brackets >= MAX_NESTING) escape(i, '\\[', 1);
      else depths.brackets += 1;
    } else if (character === ']') {
      if (depths.brackets > 0) depths.brackets -= 1;
      else if (depths.strayBrackets >= MAX_NESTING) escape(i, '\\]', 1);
      else depths.strayBrackets += 1;
    } else if (character === '*' || character === '_' || character === '~') {
      let end = i;
      while (line[end] === character) end += 1;
      const opens = !isBlank(line[end]);
      const closes = i > 0 && !isBlank(line[i - 1]);
      const length = end - i;
      if (opens && !closes) {
        const allowed = Math.max(0, MAX_NESTING - depths.emphasis);
        if (length > allowed) {
          escape(i + allowed, `\\${character}`.repeat(length - allowed), length - allowed);
        }
        depths.emphasis += Math.min(length, allowed);
      } else if (closes && !opens) {
        if (depths.emphasis > 0) depths.emphasis = Math.max(0, depths.emphasis - length);
        else if (depths.strayEmphasis >= MAX_NESTING) escape(i, `\\${character}`.repeat(length), length);
        else depths.strayEmphasis += 1;
      }
      i = end;
      continue;
    } else if (character === '<') {
      const tag = TAG.exec(line.slice(i, i + 40));
      const next = tag ? line[i + tag[0].length] : undefined;
      if (tag && next !== ':' && next !== '@') {
        const name = tag[2].toLowerCase();
        const closeAt = line.indexOf('>', i);
        const selfClosing = closeAt > 0 && line[closeAt - 1] === '/';
        if (tag[1] === '/') {
          if (!OPTIONAL_END_TAGS.has(name) && !VOID_TAGS.has(name)) depths.html = Math.max(0, depths.html - 1);
        } else if (!selfClosing && !VOID_TAGS.has(name) && !OPTIONAL_END_TAGS.has(name)) {
          if (depths.html >= MAX_NESTING) escape(i, '&lt;', 1);
          else depths.html += 1;
        }
        i += tag[0].length;
        continue;
      }
    }
    i += 1;
  }
  return copied === 0 ? line : out + line.slice(copied);
}

/** Bounds the nesting the parser sees: markers and openers beyond the limit are escaped as text. */
export function limitMarkdownNesting(text: string): string {
  const lines = text.split('\n');
  const depths: Depths = { brackets: 0, emphasis: 0, html: 0, strayBrackets: 0, strayEmphasis: 0 };
  let fence: string | null = null;
  let changed = false;
  for (let index = 0; index < lines.length; index += 1) {
    const line = capListIndent(lines[index]);
    const prefix = containerPrefix(line);
    const body = line.slice(prefix.end).trimStart();
    if (fence !== null) {
      if (body.startsWith(fence) && body.slice(fence.length).trim() === '') fence = null;
      continue;
    }
    const opened = FENCE.exec(body);
    if (opened && !(opened[1][0] === '`' && body.slice(opened[1].length).includes('`'))) {
      fence = opened[1];
      continue;
    }
    if (body.trim() === '') {
      Object.assign(depths, { brackets: 0, emphasis: 0, strayBrackets: 0, strayEmphasis: 0 });
      continue;
    }
    let next = line;
    if (prefix.cut >= 0) {
      const at = markerCharacter(line, prefix.cut);
      next = `${line.slice(0, at)}\\${line.slice(at)}`;
    }
    next = limitInline(next, prefix.cut >= 0 ? prefix.cut : prefix.end, depths);
    if (next !== lines[index]) {
      lines[index] = next;
      changed = true;
    }
  }
  return changed ? lines.join('\n') : text;
}

const CONTAINERS = new Set([
  'blockquote',
  'listItem',
  'emphasis',
  'strong',
  'delete',
  'link',
  'linkReference',
  'footnoteDefinition',
]);
const BLOCKS = new Set(['blockquote', 'list', 'footnoteDefinition']);

function asText(node: RootContent, source: string): RootContent {
  const start = node.position?.start.offset;
  const end = node.position?.end.offset;
  const value = start !== undefined && end !== undefined ? source.slice(start, end) : '';
  const text = { type: 'text' as const, value };
  return BLOCKS.has(node.type) ? { type: 'paragraph', children: [text] } : text;
}

/** Remark plugin: containers nested deeper than the limit become the text of their source. */
export function remarkNestingLimit() {
  return (tree: Root, file: VFile) => {
    const source = String(file.value ?? '');
    // Iterative: the tree may be deeper than the call stack allows.
    const stack: Array<{ node: Parent; depth: number }> = [{ node: tree, depth: 0 }];
    while (stack.length > 0) {
      const { node, depth } = stack.pop()!;
      const children = node.children as RootContent[];
      for (let index = 0; index < children.length; index += 1) {
        const child = children[index];
        // A list counts with its items: it goes when its items would be too deep.
        const childDepth = depth + (CONTAINERS.has(child.type) || child.type === 'list' ? 1 : 0);
        if (childDepth > MAX_NESTING) {
          children[index] = asText(child, source);
        } else if ('children' in child) {
          stack.push({ node: child as Parent, depth: child.type === 'list' ? depth : childDepth });
        }
      }
    }
    return tree as Nodes as Root;
  };
}
