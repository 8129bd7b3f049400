// Reading delimited text (CSV, TSV and alike) into rows, and the table's number and sort rules.
import { foldCase } from './codeViewer';

export const DELIMITER_CANDIDATES = [',', ';', '\t', '|'] as const;
export type Delimiter = (typeof DELIMITER_CANDIDATES)[number];
export const DELIMITER_NAMES: Readonly<Record<Delimiter, string>> = {
  ',': 'comma',
  ';': 'semicolon',
  '\t': 'tab',
  '|': 'pipe',
};
export const SNIFF_LINE_COUNT = 20;
export const NUMBER_PATTERN = /^[-+]?(?:\d{1,3}(?:,\d{3})+|\d+)?(?:\.\d+)?(?:[eE][-+]?\d+)?%?$/;
export const TABLE_ROW_HEIGHT = 28;
export const TABLE_HEADER_HEIGHT = 30;
export const TABLE_OVERSCAN = 12;
export const TABLE_CHAR_WIDTH = 7.4;
export const MIN_COLUMN_WIDTH = 64;
export const MAX_COLUMN_WIDTH = 360;
export const WIDTH_SAMPLE_ROWS = 300;

export interface TableRow {
  cells: string[];
  /** 1-based, in file order. */
  number: number;
}

export type SortState = { column: number; direction: 'asc' | 'desc' } | null;

export function isTableFile(name: string | null | undefined): boolean {
  return typeof name === 'string' && /\.(csv|tsv)$/i.test(name);
}

export function countDelimiterOutsideQuotes(line: string, delimiter: string): number {
  let count = 0;
  let quoted = false;
  for (const character of line) {
    if (character === '"') quoted = !quoted;
    else if (!quoted && character === delimiter) count += 1;
  }
  return count;
}

export function sniffDelimiter(content: string, fileName: string): Delimiter {
  if (/\.tsv$/i.test(fileName)) return '\t';
  const sample: string[] = [];
  let from = 0;
  while (sample.length < SNIFF_LINE_COUNT && from <= content.length) {
    const next = content.indexOf('\n', from);
    const end = next < 0 ? content.length : next;
    const line = content.slice(from, end).replace(/\r$/, '');
    if (line.trim() !== '') sample.push(line);
    if (next < 0) break;
    from = next + 1;
  }
  let best: Delimiter = ',';
  let bestScore = 0;
  for (const candidate of DELIMITER_CANDIDATES) {
    const counts = sample.map((line) => countDelimiterOutsideQuotes(line, candidate));
    const first = counts[0] ?? 0;
    if (first === 0) continue;
    const score = first * (counts.filter((count) => count === first).length / counts.length);
    if (score > bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

// A whole line without quotes or a lone "\r", at the start of a row, splits in one native step.
function plainLine(text: string, index: number): { line: string; next: number } | null {
  const newline = text.indexOf('\n', index);
  const end = newline < 0 ? text.length : newline;
  let line = text.slice(index, end);
  if (line.endsWith('\r')) line = line.slice(0, -1);
  if (line.includes('"') || line.includes('\r')) return null;
  return { line, next: newline < 0 ? end : end + 1 };
}

export function parseDelimited(text: string, delimiter: string): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let field = '';
  let quoted = false;
  let index = text.charCodeAt(0) === 0xfeff ? 1 : 0;
  const length = text.length;
  while (index < length) {
    if (!quoted && field === '' && row.length === 0) {
      const plain = plainLine(text, index);
      if (plain) {
        rows.push(plain.line.split(delimiter));
        index = plain.next;
        continue;
      }
    }
    const character = text[index];
    if (quoted) {
      if (character === '"') {
        if (text[index + 1] === '"') {
          field += '"';
          index += 2;
          continue;
        }
        quoted = false;
        index += 1;
        continue;
      }
      // Copy the quoted stretch up to the next quote at once.
      const next = text.indexOf('"', index);
      const end = next < 0 ? length : next;
      field += text.slice(index, end);
      index = end;
      continue;
    }
    if (character === '"' && field === '') {
      quoted = true;
    } else if (character === delimiter) {
      row.push(field);
      field = '';
    } else if (character === '\n' || character === '\r') {
      row.push(field);
      rows.push(row);
      row = [];
      field = '';
      if (character === '\r' && text[index + 1] === '\n') index += 1;
    } else {
      field += character;
    }
    index += 1;
  }
  if (field !== '' || row.length > 0) {
    row.push(field);
    rows.push(row);
  }
  return rows;
}

export function parseTableNumber(text: string | undefined): number | null {
  const trimmed = (text ?? '').trim();
  if (trimmed === '' || trimmed === '%' || !NUMBER_PATTERN.test(trimmed)) return null;
  const value = Number(trimmed.replace(/,/g, '').replace(/%$/, ''));
  return Number.isFinite(value) ? value : null;
}

export function isNumericColumn(rows: readonly (readonly string[])[], column: number): boolean {
  let filled = 0;
  let numbers = 0;
  // More misses than a tenth of all rows settle it early, whatever the rest holds.
  const tolerated = rows.length * 0.1;
  for (const row of rows) {
    const cell = row[column];
    if (cell === undefined || cell.trim() === '') continue;
    filled += 1;
    // Plain digits are the common case and need no pattern.
    if (/^\d{1,15}$/.test(cell) || parseTableNumber(cell) !== null) numbers += 1;
    else if (filled - numbers > tolerated) return false;
  }
  return filled > 0 && numbers >= filled * 0.9;
}

export function columnTitles(firstRow: readonly string[] | undefined, columnCount: number, header: boolean): string[] {
  return Array.from({ length: columnCount }, (_, index) => {
    const cell = header ? firstRow?.[index] : undefined;
    return cell ? cell : `Column ${index + 1}`;
  });
}

export function defaultColumnWidths(
  headers: readonly string[],
  rows: readonly (readonly string[])[],
  columnCount: number,
): number[] {
  const sample = rows.slice(0, WIDTH_SAMPLE_ROWS);
  return Array.from({ length: columnCount }, (_, column) => {
    let length = (headers[column] ?? '').length + 3;
    for (const row of sample) length = Math.max(length, (row[column] ?? '').length);
    return Math.min(MAX_COLUMN_WIDTH, Math.max(MIN_COLUMN_WIDTH, Math.round(length * TABLE_CHAR_WIDTH + 24)));
  });
}

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

export function compareTableCells(a: string, b: string, numeric: boolean): number {
  if (numeric) {
    const x = parseTableNumber(a);
    const y = parseTableNumber(b);
    if (x !== null && y !== null) return x - y;
  }
  return collator.compare(a, b);
}

/** The rows sorted by one column: empty cells last in both directions, ties in file order. */
export function sortTableRows(
  rows: readonly TableRow[],
  column: number,
  descending: boolean,
  numeric: boolean,
): TableRow[] {
  // Keys computed once per row, not once per comparison; texts are collated once per distinct text,
  // so the row sort itself compares numbers.
  const keyed = rows.map((row) => {
    const text = row.cells[column] ?? '';
    const empty = text.trim() === '';
    return { row, text, empty, value: numeric && !empty ? parseTableNumber(text) : null, rank: 0 };
  });
  const texts = new Set<string>();
  for (const key of keyed) if (key.value === null && !key.empty) texts.add(key.text);
  const distinct = [...texts].sort(collator.compare);
  const ranks = new Map<string, number>();
  distinct.forEach((text, index) => {
    // Texts the collator holds equal share a rank.
    const previous = index > 0 ? distinct[index - 1] : undefined;
    const rank = previous !== undefined && collator.compare(previous, text) === 0 ? ranks.get(previous)! : index;
    ranks.set(text, rank);
  });
  for (const key of keyed) key.rank = ranks.get(key.text) ?? 0;
  const sign = descending ? -1 : 1;
  keyed.sort((x, y) => {
    if (x.empty !== y.empty) return x.empty ? 1 : -1;
    if (!x.empty) {
      const order =
        x.value !== null && y.value !== null
          ? x.value - y.value
          : x.value === null && y.value === null
            ? x.rank - y.rank
            : collator.compare(x.text, y.text);
      if (order !== 0) return sign * order;
    }
    return x.row.number - y.row.number;
  });
  return keyed.map((key) => key.row);
}

// One folded text per row for the filter; the separator never occurs in a query that matters.
export function rowSearchText(row: TableRow): string {
  return foldCase(row.cells.join('\u0001'));
}

/** Start and end of every occurrence of an already folded query, left to right, not overlapping. */
export function queryOccurrences(text: string, query: string): [number, number][] {
  const found: [number, number][] = [];
  if (query === '') return found;
  const folded = foldCase(text);
  for (let at = folded.indexOf(query); at >= 0; at = folded.indexOf(query, at + query.length)) {
    found.push([at, at + query.length]);
  }
  return found;
}
