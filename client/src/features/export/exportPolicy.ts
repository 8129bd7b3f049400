// The exported page's own content security policy, written into the page: only its own scripts
// (pinned by their hashes) run, images come only from the page itself, and nothing is fetched,
// framed or submitted anywhere, whether it is opened from disk, in a browser or in the print window.
import { arrayBufferToBase64 } from './base64';

/** The CSP source that allows exactly this inline script text. */
export async function scriptHashSource(script: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(script));
  return `'sha256-${arrayBufferToBase64(digest)}'`;
}

export function exportPagePolicy(scriptSources: string[]): string {
  return [
    "default-src 'none'",
    `script-src ${scriptSources.length > 0 ? scriptSources.join(' ') : "'none'"}`,
    "style-src 'unsafe-inline'",
    'img-src data: blob:',
    'font-src data:',
    'media-src data: blob:',
    "object-src 'none'",
    "frame-src 'none'",
    "child-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
}
