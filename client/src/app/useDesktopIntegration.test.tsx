import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { afterEach, describe, expect, it, test, vi } from 'vitest';
import { ProjectProvider, type ProjectContextValue } from '../shared/projects/ProjectProvider';
import { QUICK_SEARCH_EVENT, RELOAD_EVENT } from '../shared/bridge/desktopEvents';
import { ACTIVE_PROJECT_STORAGE_KEY } from '../shared/projects/project';
import { ROUTER_FUTURE } from '../shared/routerFuture';
import { deferred } from '../test/deferred';
import { installFakeHost, type FakeHost } from '../test/fakeHost';
import { project } from '../test/projects';
import { NOTICE_TIMEOUT_MS, useDesktopIntegration } from './useDesktopIntegration';
import { useProjects } from '../shared/projects/useProjects';

let projects: ProjectContextValue;

function Probe() {
  const { isDragging, notice, dismissNotice } = useDesktopIntegration();
  const location = useLocation();
  projects = useProjects();
  return (
    <>
      <output data-testid="path">{location.pathname}</output>
      <output data-testid="state">{JSON.stringify(location.state)}</output>
      <output data-testid="dragging">{String(isDragging)}</output>
      <output data-testid="notice">{notice}</output>
      <button type="button" onClick={dismissNotice}>
        dismiss
      </button>
    </>
  );
}

function renderProbe(path = '/docs') {
  return render(
    <ProjectProvider>
      <MemoryRouter initialEntries={[path]} future={ROUTER_FUTURE}>
        <Probe />
      </MemoryRouter>
    </ProjectProvider>,
  );
}

const text = (id: string) => screen.getByTestId(id).textContent;

function watchCalls(host: FakeHost) {
  return host.invoke.mock.calls
    .filter(([command]) => command === 'watch_project' || command === 'unwatch_project')
    .map(([command, args]) => (command === 'watch_project' ? `watch ${String(args.projectId)}` : 'unwatch'));
}

async function settle() {
  await act(async () => {
    for (let i = 0; i < 10; i += 1) await Promise.resolve();
  });
}

describe('file watching', () => {
  it('waits for each watch request before sending the latest wanted state', async () => {
    localStorage.setItem(ACTIVE_PROJECT_STORAGE_KEY, 'gone');
    const answers = new Map<string, ReturnType<typeof deferred<null>>>();
    const host = installFakeHost({
      list_projects: () => ({ projects: [project('a'), project('b')] }),
      watch_project: ({ projectId }) => {
        const answer = deferred<null>();
        answers.set(String(projectId), answer);
        return answer.promise;
      },
      unwatch_project: () => null,
    });
    renderProbe();
    await waitFor(() => expect(projects.activeProjectId).toBe('a'));
    // The stored id is watched at once; the loaded list's choice waits for that answer.
    expect(watchCalls(host)).toEqual(['watch gone']);

    await act(async () => answers.get('gone')!.reject({ error: 'Project not found: gone', status: 404 }));
    await waitFor(() => expect(watchCalls(host)).toEqual(['watch gone', 'watch a']));
    expect(text('notice')).toBe('File watching is off: Project not found: gone');

    // a → b → none while a is still being watched: only the final state follows.
    act(() => projects.selectProject('b'));
    host.handle('list_projects', () => ({ projects: [project('a', false), project('b', false)] }));
    await act(() => projects.reload());
    expect(projects.activeProjectId).toBe('');
    expect(watchCalls(host)).toEqual(['watch gone', 'watch a']);

    await act(async () => answers.get('a')!.resolve(null));
    await waitFor(() => expect(watchCalls(host)).toEqual(['watch gone', 'watch a', 'unwatch']));
  });

  it('does nothing in a browser', () => {
    const fetchMock = vi.fn(() => new Promise<Response>(() => undefined));
    vi.stubGlobal('fetch', fetchMock);
    renderProbe();
    expect(text('dragging')).toBe('false');
    expect(text('notice')).toBe('');
    vi.unstubAllGlobals();
  });
});

describe('menu actions', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  async function renderWithHost(path: string) {
    const host = installFakeHost({
      list_projects: () => ({ projects: [project('a')] }),
      watch_project: () => null,
    });
    renderProbe(path);
    await waitFor(() => expect(host.listenerCount('menu-action')).toBe(1));
    return host;
  }

  test.each([
    ['new-project', '/docs', '/projects', { newProject: true }],
    ['quick-search', '/projects', '/docs', { openQuickSearch: true }],
    ['about', '/projects', '/projects', null],
  ])('%s on %s goes to %s', async (action, from, to, state) => {
    const host = await renderWithHost(from);
    act(() => host.emit('menu-action', action));
    expect(text('path')).toBe(to);
    expect(JSON.parse(text('state')!)).toEqual(state);
  });

  it('quick-search on a document page opens the search in place', async () => {
    const host = await renderWithHost('/docs/guide/a.md');
    const listener = vi.fn();
    window.addEventListener(QUICK_SEARCH_EVENT, listener);
    act(() => host.emit('menu-action', 'quick-search'));
    window.removeEventListener(QUICK_SEARCH_EVENT, listener);
    expect(listener).toHaveBeenCalledTimes(1);
    expect(text('path')).toBe('/docs/guide/a.md');
  });

  it('reload reloads the projects and tells the pages', async () => {
    const host = await renderWithHost('/docs');
    const listener = vi.fn();
    window.addEventListener(RELOAD_EVENT, listener);
    act(() => host.emit('menu-action', 'reload'));
    window.removeEventListener(RELOAD_EVENT, listener);
    expect(listener).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(host.commandNames().filter((c) => c === 'list_projects')).toHaveLength(2));
  });
});

describe('dropped folders', () => {
  async function renderWithHost(inspect: (args: Record<string, unknown>) => unknown = () => null) {
    const host = installFakeHost({
      list_projects: () => ({ projects: [] }),
      unwatch_project: () => null,
      inspect_dropped_path: inspect,
    });
    renderProbe('/docs');
    await waitFor(() => expect(host.dragDropListenerCount()).toBe(1));
    return host;
  }

  it('shows the drop target while dragging', async () => {
    const host = await renderWithHost();
    act(() => host.dragDrop({ type: 'enter', paths: ['/a'], position: { x: 1, y: 1 } }));
    expect(text('dragging')).toBe('true');
    act(() => host.dragDrop({ type: 'leave' }));
    expect(text('dragging')).toBe('false');
  });

  test.each([
    ['two folders', ['/a', '/b'], () => null, '/docs', 'Drop one folder at a time to add a project.'],
    [
      'a file',
      ['/home/u/notes.txt'],
      () => ({ path: '/home/u/notes.txt', name: 'notes.txt', isDirectory: false }),
      '/docs',
      '"notes.txt" is a file. Drop a folder to add it as a project.',
    ],
    [
      'a path that cannot be read',
      ['/gone'],
      () => {
        throw { error: 'No such file or directory', status: 400 };
      },
      '/docs',
      'No such file or directory',
    ],
    [
      'one folder',
      ['/home/u/site'],
      () => ({ path: '/home/u/site', name: 'site', isDirectory: true }),
      '/projects',
      '',
    ],
  ])('dropping %s', async (_name, paths, inspect, path, notice) => {
    const host = await renderWithHost(inspect);
    act(() => host.dragDrop({ type: 'drop', paths, position: { x: 1, y: 1 } }));
    await settle();
    expect(text('path')).toBe(path);
    expect(text('notice')).toBe(notice);
    if (path === '/projects') {
      expect(JSON.parse(text('state')!)).toEqual({ prefillProject: { folderPath: '/home/u/site', name: 'site' } });
    }
  });
});

describe('notices', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it(`stay ${NOTICE_TIMEOUT_MS} ms, restart on a new one and go at once when dismissed`, async () => {
    vi.useFakeTimers();
    const host = installFakeHost({ list_projects: () => ({ projects: [] }), unwatch_project: () => null });
    renderProbe();
    await settle();
    const dropTwo = () => act(() => host.dragDrop({ type: 'drop', paths: ['/a', '/b'], position: { x: 0, y: 0 } }));

    dropTwo();
    act(() => vi.advanceTimersByTime(NOTICE_TIMEOUT_MS - 1));
    expect(text('notice')).not.toBe('');
    dropTwo();
    act(() => vi.advanceTimersByTime(NOTICE_TIMEOUT_MS - 1));
    expect(text('notice')).not.toBe('');
    act(() => vi.advanceTimersByTime(1));
    expect(text('notice')).toBe('');

    dropTwo();
    fireEvent.click(screen.getByText('dismiss'));
    expect(text('notice')).toBe('');
  });
});
