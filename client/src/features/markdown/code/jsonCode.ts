export type JsonTokenKind = 'key' | 'string' | 'number' | 'keyword' | 'plain';

export interface JsonToken {
  kind: JsonTokenKind;
  text: string;
}

const JSON_TOKEN = /("(?:\\.|[^"\\])*")(\s*:)?|(-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?)|\b(true|false|null)\b/g;

// Pretty-printed from the trimmed text; text that does not parse stays as written.
export function prettyJson(text: string): string {
  try {
    return JSON.stringify(JSON.parse(text.trim()), null, 2);
  } catch {
    return text;
  }
}

export function tokenizeJson(text: string): JsonToken[] {
  const tokens: JsonToken[] = [];
  let last = 0;
  for (const match of text.matchAll(JSON_TOKEN)) {
    const start = match.index ?? 0;
    if (start > last) tokens.push({ kind: 'plain', text: text.slice(last, start) });
    if (match[1] !== undefined && match[2] !== undefined) {
      tokens.push({ kind: 'key', text: match[1] }, { kind: 'plain', text: match[2] });
    } else if (match[1] !== undefined) {
      tokens.push({ kind: 'string', text: match[1] });
    } else if (match[3] !== undefined) {
      tokens.push({ kind: 'number', text: match[3] });
    } else {
      tokens.push({ kind: 'keyword', text: match[4] });
    }
    last = start + match[0].length;
  }
  if (last < text.length) tokens.push({ kind: 'plain', text: text.slice(last) });
  return tokens;
}
