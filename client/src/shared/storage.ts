// Local storage that may be missing, full or refuse access; every failure reads as "nothing stored".

function storage(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    return null;
  }
}

export function readStored(key: string): string | null {
  try {
    const value = storage()?.getItem(key);
    return typeof value === 'string' ? value : null;
  } catch {
    return null;
  }
}

export function writeStored(key: string, value: string): void {
  try {
    storage()?.setItem(key, value);
  } catch {
    // A preference that cannot be kept is not worth interrupting the user for.
  }
}

export function removeStored(key: string): void {
  try {
    storage()?.removeItem(key);
  } catch {
    // As above.
  }
}

/** Every stored item but the excluded ones, by key. */
export function storedItems(excluded: ReadonlySet<string>): [string, string][] {
  try {
    const store = storage();
    if (!store) return [];
    const items: [string, string][] = [];
    for (let i = 0; i < store.length; i += 1) {
      const key = store.key(i);
      if (key === null || excluded.has(key)) continue;
      items.push([key, store.getItem(key) ?? '']);
    }
    return items.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  } catch {
    return [];
  }
}
