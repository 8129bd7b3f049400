const SLICE = 32768;

export function arrayBufferToBase64(bytes: ArrayBuffer | Uint8Array): string {
  const view = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  const buffer = (globalThis as { Buffer?: { from: (data: Uint8Array) => { toString: (encoding: string) => string } } })
    .Buffer;
  if (buffer) return buffer.from(view).toString('base64');
  let binary = '';
  // One call per 32 KB slice: large enough to be quick, small enough for the argument limit.
  for (let at = 0; at < view.length; at += SLICE) {
    binary += String.fromCharCode(...view.subarray(at, at + SLICE));
  }
  return btoa(binary);
}

export async function fetchAsDataUrl(url: string): Promise<string | null> {
  if (typeof fetch !== 'function') return null;
  const response = await fetch(url);
  if (!response.ok) return null;
  const type = response.headers.get('Content-Type') || 'application/octet-stream';
  return `data:${type};base64,${arrayBufferToBase64(await response.arrayBuffer())}`;
}
