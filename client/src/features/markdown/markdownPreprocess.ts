// Source rewrites applied before the Markdown parser. Each walks the text once and leaves code
// alone: a fenced stretch from three backticks or "~~~" to the next same three characters, and
// an inline stretch from a backtick to the next one (either running to the end when unclosed).
import { limitMarkdownNesting } from './nestingLimit';

interface Replacement {
  output: string;
  next: number;
}

type Rewrite = (text: string, index: number) => Replacement | null;

function rewriteOutsideCode(text: string, rewrite: Rewrite): string {
  const parts: string[] = [];
  let copied = 0;
  let i = 0;
  while (i < text.length) {
    const three = text.startsWith('```', i) ? '```' : text.startsWith('~~~', i) ? '~~~' : null;
    if (three) {
      const close = text.indexOf(three, i + 3);
      i = close < 0 ? text.length : close + 3;
      continue;
    }
    if (text[i] === '`') {
      const close = text.indexOf('`', i + 1);
      i = close < 0 ? text.length : close + 1;
      continue;
    }
    const replacement = rewrite(text, i);
    if (replacement) {
      parts.push(text.slice(copied, i), replacement.output);
      i = replacement.next;
      copied = i;
      continue;
    }
    i += 1;
  }
  parts.push(text.slice(copied));
  return parts.join('');
}

// A data URL's payload is never shown (the renderer's URL filter empties data: links and images)
// but a large one, an image inlined as base64, holds the parser for seconds: it goes before parsing.
const DATA_PAYLOAD_MIN = 1024;
const DATA_PAYLOAD = /[A-Za-z0-9+/=%_-]/;

export function dropDataUrlPayloads(text: string): string {
  if (!text.includes('](data:')) return text;
  return rewriteOutsideCode(text, (source, i) => {
    if (source[i] !== ']' || !source.startsWith('(data:', i + 1)) return null;
    const comma = source.indexOf(',', i + 7);
    if (comma < 0 || comma - i > 200 || /[\s)]/.test(source.slice(i + 7, comma))) return null;
    let end = comma + 1;
    while (end < source.length && DATA_PAYLOAD.test(source[end])) end += 1;
    if (end - comma - 1 < DATA_PAYLOAD_MIN || (end < source.length && !/[\s)]/.test(source[end]))) return null;
    return { output: source.slice(i, comma + 1), next: end };
  });
}

const TITLE_AT_END = /^([\s\S]*?)(\s+"(?:[^"\\]|\\.)*")$/;

// Lets links and images name files with spaces: [a](my notes.md) becomes [a](<my notes.md>).
export function wrapLinkDestinations(text: string): string {
  return rewriteOutsideCode(text, (source, i) => {
    if (source[i] !== ']' || source[i + 1] !== '(') return null;
    const first = source[i + 2];
    if (first === undefined || first === '<' || first === ')') return null;
    let end = i + 2;
    while (end < source.length && source[end] !== ')' && source[end] !== '\n' && source[end] !== '\r') end += 1;
    if (source[end] !== ')') return null;
    const stretch = source.slice(i + 2, end);
    if (!/[ \t]/.test(stretch) || stretch.includes('(')) return null;
    const titled = TITLE_AT_END.exec(stretch);
    // Blanks around the destination are the parser's to drop; only blanks inside it need the <>.
    const destination = (titled ? titled[1] : stretch).trim();
    if (!/[ \t]/.test(destination)) return null;
    return { output: `](<${destination}>${titled ? titled[2] : ''})`, next: end + 1 };
  });
}

const VOID_TAGS = new Set(['br', 'hr', 'input', 'img', 'wbr']);

// {{br}}, {{img src=a.png width=40}}, {{textarea rows=3}}: a few tags without angle brackets.
export function expandBraceTags(text: string): string {
  return rewriteOutsideCode(text, (source, i) => {
    if (!source.startsWith('{{', i)) return null;
    const close = source.indexOf('}}', i + 2);
    if (close < 0) return { output: '{', next: i + 1 };
    const next = close + 2;
    const inner = /^(\S+)\s*([\s\S]*)$/.exec(source.slice(i + 2, close).trim());
    if (!inner) return { output: source.slice(i, next), next };
    const [, name, rest] = inner;
    const attributes = rest.trim() === '' ? '' : ` ${rest.trim()}`;
    const lower = name.toLowerCase();
    if (VOID_TAGS.has(lower)) return { output: `<${name}${attributes}>`, next };
    if (lower === 'textarea') return { output: `<${name}${attributes}></${name}>`, next };
    return { output: source.slice(i, next), next };
  });
}

const BALLOT_STYLE = 'margin:0 4px 0 0;vertical-align:middle;accent-color:var(--accent)';
// Read-only like the task-list boxes: the rendered document is not a form.
const UNCHECKED_BOX = `<input type="checkbox" disabled style="${BALLOT_STYLE}">`;
const CHECKED_BOX = `<input type="checkbox" checked disabled style="${BALLOT_STYLE}">`;

export function renderBallotBoxes(text: string): string {
  return rewriteOutsideCode(text, (source, i) => {
    const character = source[i];
    if (character === '☐') return { output: UNCHECKED_BOX, next: i + 1 };
    if (character === '☑' || character === '☒') return { output: CHECKED_BOX, next: i + 1 };
    return null;
  });
}

// The start asks whether a tree is kept for its first text before it renders that text: the
// same text comes in two or three times in a row, at most a millisecond or two each.
let last: { text: string; rewritten: string } | null = null;

export function preprocessMarkdown(text: string): string {
  if (last?.text === text) return last.rewritten;
  const rewritten = limitMarkdownNesting(
    renderBallotBoxes(expandBraceTags(wrapLinkDestinations(dropDataUrlPayloads(text)))),
  );
  last = { text, rewritten };
  return rewritten;
}
