// The desktop backend sends the listing without content in a compact form (each folder and time
// once): a large listing crosses the bridge slowly, byte for byte. The page unpacks it into the
// same entries, in the same order.
import type { MarkdownFileEntry } from '../documents/markdownFiles';

interface CompactFile {
  d: number;
  n: string;
  s: number;
  t: number;
}

interface CompactListing {
  dirs: string[];
  times: string[];
  files: CompactFile[];
}

function isCompactListing(value: unknown): value is CompactListing {
  if (value === null || typeof value !== 'object') return false;
  const record = value as Record<string, unknown>;
  return Array.isArray(record.dirs) && Array.isArray(record.times) && Array.isArray(record.files);
}

/** The listing's entries; an answer in any other form (the full one, an error) as it is. */
export function unpackListing(answer: unknown): unknown {
  if (!isCompactListing(answer)) return answer;
  const { dirs, times, files } = answer;
  return files.map(({ d, n, s, t }): MarkdownFileEntry => {
    const dir = dirs[d];
    return { path: dir === '.' ? n : `${dir}/${n}`, name: n, dir, size: s, lastModified: times[t] };
  });
}
