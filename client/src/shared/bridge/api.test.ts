import { afterEach, describe, expect, it, test, vi } from 'vitest';
import { installFakeHost } from '../../test/fakeHost';
import {
  apiFetch,
  apiUrl,
  desktopFetch,
  invokeCommand,
  matchDesktopRoute,
  parseRequestBody,
  setUnsavedChanges,
} from './api';

const json = (value: unknown) => JSON.stringify(value);

describe('matchDesktopRoute', () => {
  test.each([
    ['query does not take part', '/api/projects?x=1', undefined, 'list_projects', {}, 200],
    [
      'create answers 201',
      '/api/projects',
      { method: 'POST', body: json({ name: 'a' }) },
      'create_project',
      { input: { name: 'a' } },
      201,
    ],
    ['create with empty body', '/api/projects', { method: 'POST' }, 'create_project', { input: {} }, 201],
    [
      'lower-case method, decoded id',
      '/api/projects/p%201',
      { method: 'patch', body: json({ enabled: false }) },
      'update_project',
      { id: 'p 1', input: { enabled: false } },
      200,
    ],
    ['delete', '/api/projects/p1', { method: 'DELETE' }, 'delete_project', { id: 'p1' }, 200],
    [
      'includeContent other than 1',
      '/api/markdown-files?projectId=p&includeContent=true',
      undefined,
      'list_markdown_files',
      { projectId: 'p', includeContent: false },
      200,
    ],
    [
      'includeContent=1',
      '/api/markdown-files?projectId=p&includeContent=1',
      undefined,
      'list_markdown_files',
      { projectId: 'p', includeContent: true },
      200,
    ],
    [
      'no project id',
      '/api/markdown-files',
      undefined,
      'list_markdown_files',
      { projectId: null, includeContent: false },
      200,
    ],
    [
      'decoded document path',
      '/api/markdown-files/guide/a%20b.md?projectId=p',
      undefined,
      'read_markdown_file',
      { projectId: 'p', path: 'guide/a b.md' },
      200,
    ],
    [
      'encoded slash inside a segment',
      '/api/markdown-files/guide%2Fsub/x.md',
      undefined,
      'read_markdown_file',
      { projectId: null, path: 'guide/sub/x.md' },
      200,
    ],
    [
      'bare document prefix',
      '/api/markdown-files/',
      undefined,
      'read_markdown_file',
      { projectId: null, path: '' },
      200,
    ],
    [
      'save',
      '/api/markdown-files/a.md?projectId=p',
      { method: 'PUT', body: json({ content: '# A' }) },
      'save_markdown_file',
      { projectId: 'p', path: 'a.md', content: '# A' },
      200,
    ],
    [
      'save with a body that is not JSON',
      '/api/markdown-files/a.md',
      { method: 'PUT', body: 'not json' },
      'save_markdown_file',
      { projectId: null, path: 'a.md', content: null },
      200,
    ],
    [
      'resolve code refs',
      '/api/code-files/resolve?projectId=p',
      { method: 'POST', body: json({ from: 'a.md', refs: ['x.ts'] }) },
      'resolve_code_refs',
      { projectId: 'p', from: 'a.md', refs: ['x.ts'] },
      200,
    ],
    [
      'resolve without members',
      '/api/code-files/resolve',
      { method: 'POST', body: '{}' },
      'resolve_code_refs',
      { projectId: null, from: null, refs: null },
      200,
    ],
    [
      'code file',
      '/api/code-files/src/main%20x.cpp?projectId=p',
      undefined,
      'read_code_file',
      { projectId: 'p', path: 'src/main x.cpp' },
      200,
    ],
    ['doc graph', '/api/doc-graph?projectId=p', undefined, 'get_doc_graph', { projectId: 'p' }, 200],
  ])('%s', (_name, url, init, command, args, status) => {
    expect(matchDesktopRoute(url, init as RequestInit | undefined)).toEqual({ command, args, status });
  });

  test.each([
    ['trailing slash on projects', '/api/projects/', undefined],
    ['nested project id', '/api/projects/a/b', { method: 'PATCH' }],
    ['browser asset URL', '/api/markdown-files/asset/img.png', undefined],
    ['GET of the resolve path', '/api/code-files/resolve', undefined],
    ['unsupported method', '/api/doc-graph', { method: 'POST' }],
    ['unknown path', '/api/features', undefined],
  ])('%s matches nothing', (_name, url, init) => {
    expect(matchDesktopRoute(url, init as RequestInit | undefined)).toBeNull();
  });

  it('takes only the URL from a request object', () => {
    const request = new Request('http://localhost/api/projects', { method: 'POST', body: '{"a":1}' });
    expect(matchDesktopRoute(request)).toEqual({ command: 'list_projects', args: {}, status: 200 });
  });
});

test.each([
  [null, {}],
  [undefined, {}],
  ['', {}],
  ['{"a":1}', { a: 1 }],
  ['{broken', {}],
  [{ already: 'parsed' }, { already: 'parsed' }],
])('parseRequestBody(%j)', (body, expected) => {
  expect(parseRequestBody(body)).toEqual(expected);
});

describe('desktopFetch', () => {
  it('answers an unsupported request with 501', async () => {
    installFakeHost();
    const response = await desktopFetch('/api/projects/');
    expect(response.status).toBe(501);
    expect(response.headers.get('Content-Type')).toBe('application/json');
    expect(await response.json()).toEqual({ error: 'Not available in the desktop app' });
  });

  it('answers a created project with 201 and the command result', async () => {
    const host = installFakeHost({ create_project: ({ input }) => ({ project: input }) });
    const response = await desktopFetch('/api/projects', { method: 'POST', body: json({ name: 'A' }) });
    expect(host.invoke).toHaveBeenCalledWith('create_project', { input: { name: 'A' } });
    expect(response.status).toBe(201);
    expect(await response.json()).toEqual({ project: { name: 'A' } });
  });

  test.each([
    [
      'a command error keeps status and message',
      { error: 'Project name is required', status: 400 },
      400,
      'Project name is required',
    ],
    [
      'framework text becomes 500',
      'Command list_projects not allowed by ACL',
      500,
      'Command list_projects not allowed by ACL',
    ],
    ['a status that is no integer becomes 500', { error: 'odd', status: '404' }, 500, 'odd'],
    ['an Error uses its message', new Error('boom'), 500, 'boom'],
  ])('%s', async (_name, rejection, status, message) => {
    installFakeHost({
      list_projects: () => {
        throw rejection;
      },
    });
    const response = await desktopFetch('/api/projects');
    expect(response.status).toBe(status);
    expect(await response.json()).toEqual({ error: message });
  });

  // The backend's compact listing and its full one give the page the same entries.
  const COMPACT = {
    dirs: ['.', 'guide', 'guide/sub'],
    times: ['2024-01-01T00:00:00.000Z', '2024-02-02T00:00:00.000Z'],
    files: [
      { d: 0, n: 'README.md', s: 10, t: 0 },
      { d: 1, n: 'a.md', s: 20, t: 1 },
      { d: 2, n: 'b.md', s: 30, t: 0 },
      { d: 1, n: 'c.md', s: 40, t: 0 },
    ],
  };
  const UNPACKED = [
    { path: 'README.md', name: 'README.md', dir: '.', size: 10, lastModified: '2024-01-01T00:00:00.000Z' },
    { path: 'guide/a.md', name: 'a.md', dir: 'guide', size: 20, lastModified: '2024-02-02T00:00:00.000Z' },
    { path: 'guide/sub/b.md', name: 'b.md', dir: 'guide/sub', size: 30, lastModified: '2024-01-01T00:00:00.000Z' },
    { path: 'guide/c.md', name: 'c.md', dir: 'guide', size: 40, lastModified: '2024-01-01T00:00:00.000Z' },
  ];
  test.each([
    [
      'a compact answer is unpacked in order',
      '/api/markdown-files?projectId=p',
      { projectId: 'p', includeContent: false, compact: true },
      COMPACT,
      UNPACKED,
    ],
    [
      'a full answer stays as it is',
      '/api/markdown-files?projectId=p',
      { projectId: 'p', includeContent: false, compact: true },
      UNPACKED,
      UNPACKED,
    ],
    [
      'content is asked for in full',
      '/api/markdown-files?projectId=p&includeContent=1',
      { projectId: 'p', includeContent: true },
      UNPACKED,
      UNPACKED,
    ],
  ])('%s', async (_name, url, args, answer, entries) => {
    const host = installFakeHost({ list_markdown_files: () => answer });
    const response = await desktopFetch(url);
    expect(host.invoke).toHaveBeenCalledWith('list_markdown_files', args);
    expect(await response.json()).toEqual(entries);
    expect(JSON.parse(await response.text())).toEqual(entries);
  });

  it('passes a listing error on as it came', async () => {
    installFakeHost({
      list_markdown_files: () => {
        throw { error: 'Project not found', status: 404 };
      },
    });
    const response = await desktopFetch('/api/markdown-files?projectId=x');
    expect(response.status).toBe(404);
    expect(await response.json()).toEqual({ error: 'Project not found' });
  });

  it('rejects on a malformed percent sequence, as a failed fetch would', async () => {
    installFakeHost();
    await expect(desktopFetch('/api/markdown-files/100%.md')).rejects.toBeInstanceOf(URIError);
  });
});

describe('apiFetch', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('uses the browser fetch outside the desktop program', async () => {
    const fetchMock = vi.fn(async () => new Response('{}'));
    vi.stubGlobal('fetch', fetchMock);
    await apiFetch('/api/projects', { method: 'GET' });
    expect(fetchMock).toHaveBeenCalledWith('/api/projects', { method: 'GET' });
  });

  it('uses the shim inside the desktop program', async () => {
    const fetchMock = vi.fn();
    vi.stubGlobal('fetch', fetchMock);
    installFakeHost({ list_projects: () => ({ projects: [] }) });
    const response = await apiFetch('/api/projects');
    expect(await response.json()).toEqual({ projects: [] });
    expect(fetchMock).not.toHaveBeenCalled();
  });
});

test.each([
  ['/api/doc-graph', '', undefined, '/api/doc-graph'],
  ['/api/markdown-files', 'p', { includeContent: 1, q: null }, '/api/markdown-files?projectId=p&includeContent=1'],
  ['/api/markdown-files?projectId=old', 'new', undefined, '/api/markdown-files?projectId=new'],
  ['/api/x', null, { a: '', b: undefined, c: false }, '/api/x?c=false'],
  ['/api/markdown-files/a b.md', 'p q', undefined, '/api/markdown-files/a%20b.md?projectId=p+q'],
])('apiUrl(%s, %j, %j)', (path, projectId, extra, expected) => {
  expect(apiUrl(path, projectId, extra as Record<string, unknown> | undefined)).toBe(expected);
});

describe('invokeCommand', () => {
  it('rejects at once outside the desktop program', async () => {
    await expect(invokeCommand('list_projects')).rejects.toThrow('Only available in the desktop app');
  });

  it('sends {} when no arguments are given', async () => {
    const host = installFakeHost({ unwatch_project: () => null });
    await invokeCommand('unwatch_project');
    expect(host.invoke).toHaveBeenCalledWith('unwatch_project', {});
  });

  test.each([
    [{ error: 'Project not found: x', status: 404 }, 'Project not found: x'],
    [{ message: 'plain message' }, 'plain message'],
    ['Command watch_project not found', 'Command watch_project not found'],
  ])('turns the rejection %j into an Error', async (rejection, message) => {
    installFakeHost({
      watch_project: () => {
        throw rejection;
      },
    });
    await expect(invokeCommand('watch_project', { projectId: 'x' })).rejects.toThrow(message);
  });
});

describe('setUnsavedChanges', () => {
  it('does nothing in a browser', () => {
    expect(() => setUnsavedChanges(true)).not.toThrow();
  });

  it('sends a boolean and ignores a failure', async () => {
    const host = installFakeHost({
      set_unsaved_changes: () => {
        throw 'Command set_unsaved_changes not allowed by ACL';
      },
    });
    setUnsavedChanges('yes');
    await Promise.resolve();
    expect(host.invoke).toHaveBeenCalledWith('set_unsaved_changes', { unsaved: true });
  });
});
