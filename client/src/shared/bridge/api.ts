// The REST-style entry points of the web UI. In the desktop program each supported request is
// answered by a command through the host bridge; in a browser it goes to the web server.
import { unpackListing } from './compactListing';
import { isDesktopApp, requireDesktopHost } from './desktopHost';

export { isDesktopApp } from './desktopHost';

// Any absolute origin serves: it only lets URL parse relative paths and never leaves the page.
const DUMMY_ORIGIN = 'http://vorlin.invalid';

export const NOT_AVAILABLE_MESSAGE = 'Not available in the desktop app';
export const DESKTOP_ONLY_MESSAGE = 'Only available in the desktop app';

const PROJECTS_PATH = '/api/projects';
const PROJECT_PREFIX = '/api/projects/';
const MARKDOWN_PREFIX = '/api/markdown-files/';
const MARKDOWN_ASSET_PREFIX = '/api/markdown-files/asset/';
const CODE_PREFIX = '/api/code-files/';
const CODE_RESOLVE_PATH = '/api/code-files/resolve';

export type CommandArgs = Record<string, unknown>;

export interface DesktopRoute {
  method: string;
  command: string;
  status?: number;
  match: (path: string, query: URLSearchParams, body: unknown) => CommandArgs | null;
}

export interface DesktopRouteMatch {
  command: string;
  args: CommandArgs;
  status: number;
}

type RequestInput = string | URL | Request;

function decodeSegments(rest: string): string {
  return rest.split('/').map(decodeURIComponent).join('/');
}

export function markdownPathFromUrl(path: string): string | null {
  if (!path.startsWith(MARKDOWN_PREFIX) || path.startsWith(MARKDOWN_ASSET_PREFIX)) return null;
  return decodeSegments(path.slice(MARKDOWN_PREFIX.length));
}

export function codePathFromUrl(path: string): string | null {
  if (!path.startsWith(CODE_PREFIX) || path === CODE_RESOLVE_PATH) return null;
  return decodeSegments(path.slice(CODE_PREFIX.length));
}

export function projectIdFromUrl(path: string): string | null {
  if (!path.startsWith(PROJECT_PREFIX)) return null;
  const segment = path.slice(PROJECT_PREFIX.length);
  if (segment === '' || segment.includes('/')) return null;
  return decodeURIComponent(segment);
}

function bodyMember(body: unknown, key: string): unknown {
  if (body === null || typeof body !== 'object') return null;
  return (body as Record<string, unknown>)[key] ?? null;
}

function queryProjectId(query: URLSearchParams): string | null {
  return query.get('projectId');
}

export const DESKTOP_ROUTES: readonly DesktopRoute[] = [
  {
    method: 'GET',
    command: 'list_projects',
    match: (path) => (path === PROJECTS_PATH ? {} : null),
  },
  {
    method: 'POST',
    command: 'create_project',
    status: 201,
    match: (path, _query, body) => (path === PROJECTS_PATH ? { input: body } : null),
  },
  {
    method: 'PATCH',
    command: 'update_project',
    match: (path, _query, body) => {
      const id = projectIdFromUrl(path);
      return id === null ? null : { id, input: body };
    },
  },
  {
    method: 'DELETE',
    command: 'delete_project',
    match: (path) => {
      const id = projectIdFromUrl(path);
      return id === null ? null : { id };
    },
  },
  {
    method: 'GET',
    command: 'list_markdown_files',
    match: (path, query) =>
      path === '/api/markdown-files'
        ? { projectId: queryProjectId(query), includeContent: query.get('includeContent') === '1' }
        : null,
  },
  {
    method: 'GET',
    command: 'read_markdown_file',
    match: (path, query) => {
      const filePath = markdownPathFromUrl(path);
      return filePath === null ? null : { projectId: queryProjectId(query), path: filePath };
    },
  },
  {
    method: 'PUT',
    command: 'save_markdown_file',
    match: (path, query, body) => {
      const filePath = markdownPathFromUrl(path);
      return filePath === null
        ? null
        : { projectId: queryProjectId(query), path: filePath, content: bodyMember(body, 'content') };
    },
  },
  {
    method: 'POST',
    command: 'resolve_code_refs',
    match: (path, query, body) =>
      path === CODE_RESOLVE_PATH
        ? {
            projectId: queryProjectId(query),
            from: bodyMember(body, 'from'),
            refs: bodyMember(body, 'refs'),
          }
        : null,
  },
  {
    method: 'GET',
    command: 'read_code_file',
    match: (path, query) => {
      const filePath = codePathFromUrl(path);
      return filePath === null ? null : { projectId: queryProjectId(query), path: filePath };
    },
  },
  {
    method: 'GET',
    command: 'get_doc_graph',
    match: (path, query) => (path === '/api/doc-graph' ? { projectId: queryProjectId(query) } : null),
  },
];

export function parseRequestBody(body: unknown): unknown {
  if (body === null || body === undefined || body === '') return {};
  if (typeof body !== 'string') return body;
  try {
    return JSON.parse(body);
  } catch {
    return {};
  }
}

function inputUrl(input: RequestInput): URL {
  const text = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
  return new URL(text, DUMMY_ORIGIN);
}

export function matchDesktopRoute(input: RequestInput, init?: RequestInit): DesktopRouteMatch | null {
  const url = inputUrl(input);
  // Method and body come from init only, as the pages always pass them there.
  const method = (init?.method ?? 'GET').toUpperCase();
  const body = parseRequestBody(init?.body);
  for (const route of DESKTOP_ROUTES) {
    if (route.method !== method) continue;
    const args = route.match(url.pathname, url.searchParams, body);
    if (args) return { command: route.command, args, status: route.status ?? 200 };
  }
  return null;
}

// A command error carries {error, status}; the framework rejects with plain text.
export function rejectionMessage(rejection: unknown): string {
  if (rejection !== null && typeof rejection === 'object') {
    const record = rejection as Record<string, unknown>;
    if (record.error !== undefined && record.error !== null) return String(record.error);
    if (record.message !== undefined && record.message !== null) return String(record.message);
  }
  return String(rejection);
}

function rejectionStatus(rejection: unknown): number {
  const status =
    rejection !== null && typeof rejection === 'object' ? (rejection as Record<string, unknown>).status : undefined;
  // A status outside what a response can carry would make the response itself throw.
  if (typeof status === 'number' && Number.isInteger(status) && status >= 200 && status <= 599) {
    return status;
  }
  return 500;
}

/** A desktop request's answer before it becomes a response: its status and its parsed body. */
export interface DesktopAnswer {
  status: number;
  body: unknown;
}

export async function desktopAnswer(input: RequestInput, init?: RequestInit): Promise<DesktopAnswer> {
  const route = matchDesktopRoute(input, init);
  if (!route) return { status: 501, body: { error: NOT_AVAILABLE_MESSAGE } };
  // The listing without content comes compact and is unpacked here.
  const compact = route.command === 'list_markdown_files' && route.args.includeContent === false;
  try {
    const args = compact ? { ...route.args, compact: true } : route.args;
    const result = await requireDesktopHost().invoke(route.command, args);
    return { status: route.status, body: compact ? unpackListing(result) : result };
  } catch (rejection) {
    return { status: rejectionStatus(rejection), body: { error: rejectionMessage(rejection) } };
  }
}

// The response to a desktop request holds the body as the bridge parsed it: a large answer is
// not written out as text and read again.
export class ParsedResponse extends Response {
  constructor(
    private readonly parsed: unknown,
    status: number,
  ) {
    super(null, { status, headers: { 'Content-Type': 'application/json' } });
  }

  override json(): Promise<unknown> {
    return Promise.resolve(this.parsed);
  }

  override text(): Promise<string> {
    return Promise.resolve(JSON.stringify(this.parsed));
  }
}

export async function desktopFetch(input: RequestInput, init?: RequestInit): Promise<Response> {
  const { body, status } = await desktopAnswer(input, init);
  return new ParsedResponse(body, status);
}

export function apiFetch(input: RequestInput, init?: RequestInit): Promise<Response> {
  return isDesktopApp() ? desktopFetch(input, init) : fetch(input, init);
}

export function apiUrl(path: string, projectId?: string | null, extra?: Record<string, unknown> | null): string {
  const url = new URL(path, DUMMY_ORIGIN);
  if (typeof projectId === 'string' && projectId !== '') url.searchParams.set('projectId', projectId);
  for (const [name, value] of Object.entries(extra ?? {})) {
    if (value === null || value === undefined || value === '') continue;
    url.searchParams.set(name, String(value));
  }
  return url.pathname + url.search;
}

export async function invokeCommand<T = unknown>(command: string, args?: CommandArgs): Promise<T> {
  if (!isDesktopApp()) throw new Error(DESKTOP_ONLY_MESSAGE);
  try {
    return (await requireDesktopHost().invoke(command, args ?? {})) as T;
  } catch (rejection) {
    throw new Error(rejectionMessage(rejection));
  }
}

export function setUnsavedChanges(value: unknown): void {
  if (!isDesktopApp()) return;
  invokeCommand('set_unsaved_changes', { unsaved: Boolean(value) }).catch(() => undefined);
}
