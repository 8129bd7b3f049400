// Documents are named by their project-relative path: "/" separators, no leading "/".
import { apiUrl, isDesktopApp } from './api';
import { projectAssetUrl } from './projectAsset';

const DOCS_ROUTE_PREFIX = '/docs/';

export function encodePath(path?: string | null): string {
  if (!path) return '';
  return path
    .split('/')
    .filter((segment) => segment !== '')
    .map(encodeURIComponent)
    .join('/');
}

export function safeDecode(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

function stripLeadingSlashes(text: string): string {
  return text.replace(/^\/+/, '');
}

// A link as written in a document, resolved to the project-relative path it points to. A query
// or fragment stays part of the last segment.
export function resolveDocLink(basePath: string, href?: string | null, projectRoot?: string | null): string {
  if (!href) return '';
  const text = safeDecode(href);
  if (text.startsWith(DOCS_ROUTE_PREFIX)) return text.slice(DOCS_ROUTE_PREFIX.length);
  if (text.startsWith('/')) {
    const root = projectRoot ? projectRoot.replace(/\/+$/, '') : '';
    if (root !== '' && (text === root || text.startsWith(`${root}/`))) {
      return stripLeadingSlashes(text.slice(root.length));
    }
    return text.slice(1);
  }
  const relative = text.startsWith('./') ? text.slice(2) : text;
  const segments = basePath.split('/').filter((segment) => segment !== '');
  segments.pop();
  for (const segment of relative.split('/')) {
    if (segment === '' || segment === '.') continue;
    if (segment === '..') segments.pop();
    else segments.push(segment);
  }
  return segments.join('/');
}

export interface DocTarget {
  /** The project-relative path without the fragment. */
  path: string;
  /** From "#" on, or "" without one. */
  fragment: string;
}

// Split before decoding, so that a file name holding an encoded "#" (%23) keeps it.
export function resolveDocTarget(basePath: string, href: string, projectRoot?: string | null): DocTarget {
  const hash = href.indexOf('#');
  const written = hash < 0 ? href : href.slice(0, hash);
  const fragment = hash < 0 ? '' : href.slice(hash);
  // A bare fragment points into the document itself.
  const path = written === '' ? basePath : resolveDocLink(basePath, written, projectRoot);
  return { path, fragment };
}

// Only a real scheme makes a link external: a file named "http-notes.md" is a document.
export function isExternalHref(href: string): boolean {
  return /^https?:/i.test(href) || /^mailto:/i.test(href);
}

export function docRoute(path: string): string {
  return `${DOCS_ROUTE_PREFIX}${encodePath(path)}`;
}

/** The project's document listing; the early requests and the hooks ask by this same URL. */
export function markdownFilesUrl(projectId: string, includeContent = false): string {
  return apiUrl('/api/markdown-files', projectId, includeContent ? { includeContent: '1' } : null);
}

export function markdownFileUrl(path: string, projectId?: string | null): string {
  return apiUrl(`/api/markdown-files/${encodePath(path)}`, projectId);
}

export function assetUrl(path: string, projectId?: string | null): string {
  if (isDesktopApp()) return projectAssetUrl(path, projectId);
  return apiUrl(`/api/markdown-files/asset/${encodePath(path)}`, projectId);
}

export function isMarkdownPath(text?: string | null): boolean {
  return typeof text === 'string' && text.toLowerCase().endsWith('.md');
}
