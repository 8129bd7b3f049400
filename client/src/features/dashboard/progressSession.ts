export interface ProgressSession {
  title: string;
  metadata: Record<string, string>;
  sections: Record<string, string>;
  raw: string;
}

const SESSION_HEADING = /^##\s+(.*)$/;
const NAMED_SESSION = /^(Current Session|Previous Session)(\s*[-\u2014]\s*.*)?$/;
const SESSION_WORD = /^Session\b/;
const KEY_VALUE = /^\*\*([^*]+)\*\*:\s*(.*)$/;

function isSessionHeading(line: string): boolean {
  const match = SESSION_HEADING.exec(line);
  if (!match) return false;
  const text = match[1].trim();
  return NAMED_SESSION.test(text) || SESSION_WORD.test(text);
}

// The newest session block of a progress log: the first session heading up to the next one.
export function parseProgressSession(text: string): ProgressSession | null {
  const lines = text.replace(/<!--[\s\S]*?-->/g, '').split(/\r?\n/);
  const start = lines.findIndex(isSessionHeading);
  if (start < 0) return null;
  let end = lines.length;
  for (let index = start + 1; index < lines.length; index += 1) {
    if (isSessionHeading(lines[index])) {
      end = index;
      break;
    }
  }
  const raw = lines.slice(start, end).join('\n').trim();
  const blockLines = raw.split('\n');
  const title = blockLines[0].replace(/^##\s+/, '').trim() || 'Session';
  const metadata: Record<string, string> = {};
  const sectionLines = new Map<string, string[]>();
  let current: string | null = null;
  const open = (name: string, first?: string) => {
    current = name;
    const entries = sectionLines.get(name) ?? [];
    if (first !== undefined) entries.push(first);
    sectionLines.set(name, entries);
  };
  for (const line of blockLines.slice(1)) {
    if (line.trim() === '') {
      if (current !== null) sectionLines.get(current)?.push('');
      continue;
    }
    const heading = /^###\s+(.*)$/.exec(line);
    if (heading) {
      open(heading[1].trim());
      continue;
    }
    const pair = KEY_VALUE.exec(line.trim());
    if (pair) {
      const key = pair[1].trim();
      const value = pair[2].trim();
      if (current === null && value !== '' && !value.startsWith('- ')) metadata[key] = value;
      else open(key, value);
      continue;
    }
    if (current !== null) sectionLines.get(current)?.push(line.replace(/\s+$/, ''));
  }
  const sections: Record<string, string> = {};
  for (const [name, entries] of sectionLines) sections[name] = entries.join('\n').trim();
  return { title, metadata, sections, raw };
}
