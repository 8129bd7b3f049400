import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, test, vi } from 'vitest';
import { useProjects } from './useProjects';
import { ACTIVE_PROJECT_STORAGE_KEY } from './project';
import { installFakeHost } from '../../test/fakeHost';
import { project } from '../../test/projects';
import { ProjectProvider } from './ProjectProvider';

const wrapper = ({ children }: { children: ReactNode }) => <ProjectProvider>{children}</ProjectProvider>;

async function renderLoaded() {
  const view = renderHook(() => useProjects(), { wrapper });
  await waitFor(() => expect(view.result.current.loading).toBe(false));
  return view;
}

describe('ProjectProvider', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  test.each([
    ['no stored id, first project disabled', null, [project('off', false), project('a')], 'a'],
    ['stored id of a since disabled project', 'b', [project('a'), project('b', false)], 'a'],
    ['stored id still valid', 'b', [project('a'), project('b')], 'b'],
    ['every project disabled', 'a', [project('a', false)], ''],
    ['no project at all', 'a', [], ''],
  ])('%s', async (_name, stored, projects, expected) => {
    if (stored) localStorage.setItem(ACTIVE_PROJECT_STORAGE_KEY, stored);
    installFakeHost({ list_projects: () => ({ projects }) });
    const { result } = await renderLoaded();
    expect(result.current.activeProjectId).toBe(expected);
    expect(result.current.activeProject?.id ?? '').toBe(expected);
    expect(localStorage.getItem(ACTIVE_PROJECT_STORAGE_KEY)).toBe(expected || null);
  });

  it('selecting a disabled project selects the first enabled one', async () => {
    installFakeHost({ list_projects: () => ({ projects: [project('a'), project('b'), project('c', false)] }) });
    const { result } = await renderLoaded();
    act(() => result.current.selectProject('b'));
    expect(result.current.activeProjectId).toBe('b');
    act(() => result.current.selectProject('c'));
    expect(result.current.activeProjectId).toBe('a');
    expect(result.current.enabledProjects.map((p) => p.id)).toEqual(['a', 'b']);
  });

  it('reads an answer without projects as an empty list', async () => {
    installFakeHost({ list_projects: () => ({}) });
    const { result } = await renderLoaded();
    expect(result.current.projects).toEqual([]);
    expect(result.current.error).toBeNull();
  });

  it('keeps the list after a failed reload, and moves off a deleted project', async () => {
    const host = installFakeHost({ list_projects: () => ({ projects: [project('a'), project('b')] }) });
    const { result } = await renderLoaded();
    act(() => result.current.selectProject('b'));

    host.handle('list_projects', () => {
      throw { error: 'Registry unreadable', status: 500 };
    });
    await act(() => result.current.reload());
    expect(result.current.error).toBe('HTTP 500: ');
    expect(result.current.projects.map((p) => p.id)).toEqual(['a', 'b']);
    expect(result.current.activeProjectId).toBe('b');

    host.handle('list_projects', () => ({ projects: [project('a')] }));
    await act(() => result.current.reload());
    expect(result.current.error).toBeNull();
    expect(result.current.activeProjectId).toBe('a');
  });

  it('treats storage that throws as empty', async () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('denied');
    });
    installFakeHost({ list_projects: () => ({ projects: [project('a')] }) });
    const { result } = await renderLoaded();
    expect(result.current.activeProjectId).toBe('a');
  });

  it('takes a supplied list without a request', () => {
    const host = installFakeHost();
    const { result } = renderHook(() => useProjects(), {
      wrapper: ({ children }) => (
        <ProjectProvider initialProjects={[project('a'), project('b')]} initialActiveProjectId="b" skipInitialFetch>
          {children}
        </ProjectProvider>
      ),
    });
    expect(result.current.loading).toBe(false);
    expect(result.current.activeProjectId).toBe('b');
    expect(host.invoke).not.toHaveBeenCalled();
  });

  it('refuses use outside the provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => renderHook(() => useProjects())).toThrow('useProjects must be used within a ProjectProvider');
  });
});
