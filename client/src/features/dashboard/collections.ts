// Server answers are untrusted: a list is a list of texts only when it is one.
export function textList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return value.filter((entry): entry is string => typeof entry === 'string');
}

export function arrayOf<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

export function asRecord(value: unknown): Record<string, unknown> | null {
  return value !== null && typeof value === 'object' && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : null;
}

// The union of several lists, in order, without duplicates or empty entries.
export function unionOf(...lists: unknown[]): string[] {
  const seen = new Set<string>();
  const result: string[] = [];
  for (const list of lists) {
    for (const entry of textList(list)) {
      if (entry === '' || seen.has(entry)) continue;
      seen.add(entry);
      result.push(entry);
    }
  }
  return result;
}
