export const PAGE_TITLES: Readonly<Record<string, string>> = {
  '/': 'Work Session',
  '/features': 'Feature Management',
  '/docs': 'Documentation',
  '/graph/deps': 'Graph / Dependencies',
  '/graph/files': 'Graph / File Relations',
  '/graph/activity': 'Graph / Activity',
  '/graph/docs': 'Graph / Document Graph',
};

const DOCS_PREFIX = '/docs/';

// Decodes every well-formed run of escapes and keeps a malformed one as written, so a file
// named "100%.md" still gets a readable title.
function decodeLeniently(text: string): string {
  return text.replace(/(?:%[0-9A-Fa-f]{2})+/g, (run) => {
    try {
      return decodeURIComponent(run);
    } catch {
      return run;
    }
  });
}

export function pageTitleFor(path: string): string {
  if (path.startsWith(DOCS_PREFIX)) return `Docs / ${decodeLeniently(path.slice(DOCS_PREFIX.length))}`;
  if (Object.hasOwn(PAGE_TITLES, path)) return PAGE_TITLES[path];
  return path
    .split('/')
    .filter((segment) => segment !== '')
    .map((segment) => segment.charAt(0).toUpperCase() + segment.slice(1))
    .join(' / ');
}
