// Find in document: the matching source lines of the open document.
import { parseFrontMatter } from '../markdown/frontMatter';
import { escapeRegExp } from '../search/quickSearch';

export const FIND_MATCH_LIMIT = 60;
const SNIPPET_CONTEXT = 44;

export interface LineMatch {
  key: string;
  lineNumber: number;
  start: number;
  end: number;
  matchText: string;
  snippet: string;
}

export function normalizeFindQuery(text: string): string {
  return (text ?? '').replace(/\s+/g, ' ').trim();
}

/**
 * The pattern of a find query, or null for an empty one. Matching works on the text as it is
 * (Unicode case folding, no lower-casing first), so positions never shift where folding would
 * change a character's length.
 */
export function findPattern(query: string): RegExp | null {
  const normalised = normalizeFindQuery(query);
  return normalised === '' ? null : new RegExp(escapeRegExp(normalised), 'giu');
}

function lineSnippet(line: string, start: number, end: number): string {
  const from = Math.max(0, start - SNIPPET_CONTEXT);
  const to = Math.min(line.length, end + SNIPPET_CONTEXT);
  return `${from > 0 ? '...' : ''}${line.slice(from, to).trim()}${to < line.length ? '...' : ''}`;
}

export function findLineMatches(text: string, query: string, limit = FIND_MATCH_LIMIT): LineMatch[] {
  const pattern = findPattern(query);
  if (!pattern) return [];
  const matches: LineMatch[] = [];
  const lines = (text ?? '').split(/\r?\n/);
  // Front matter is shown as a table of metadata, not as the document's text.
  const first = parseFrontMatter(text ?? '')?.lineCount ?? 0;
  for (let index = first; index < lines.length && matches.length < limit; index += 1) {
    const line = lines[index];
    pattern.lastIndex = 0;
    while (matches.length < limit) {
      const match = pattern.exec(line);
      if (!match) break;
      if (match[0] === '') {
        pattern.lastIndex += 1;
        continue;
      }
      const start = match.index;
      const end = start + match[0].length;
      matches.push({
        key: `${index + 1}-${start}-${end}`,
        lineNumber: index + 1,
        start,
        end,
        matchText: match[0],
        snippet: lineSnippet(line, start, end),
      });
    }
  }
  return matches;
}
