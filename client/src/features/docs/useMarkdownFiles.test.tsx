import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { expect, test } from 'vitest';
import { ProjectProvider } from '../../shared/projects/ProjectProvider';
import { installFakeHost } from '../../test/fakeHost';
import { project } from '../../test/projects';
import { useMarkdownFiles } from './useMarkdownFiles';

function entry(path: string) {
  return { path, name: path.split('/').pop(), dir: '.', size: 1, lastModified: '2025-03-05T10:00:00.000Z' };
}

function setup(listing: () => unknown = () => [entry('a.md')]) {
  const host = installFakeHost({ list_markdown_files: listing });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <ProjectProvider initialProjects={[project('p1')]} initialActiveProjectId="p1" skipInitialFetch>
      {children}
    </ProjectProvider>
  );
  const hook = renderHook(() => useMarkdownFiles({ includeContent: true }), { wrapper });
  return { host, hook, listCalls: () => host.commandNames().filter((name) => name === 'list_markdown_files').length };
}

test('lists the active project with content', async () => {
  const { host, hook } = setup();
  await waitFor(() => expect(hook.result.current.loading).toBe(false));
  expect(hook.result.current.files.map((file) => file.path)).toEqual(['a.md']);
  expect(host.invoke).toHaveBeenCalledWith('list_markdown_files', { projectId: 'p1', includeContent: true });
});

test.each([
  ['another project', { projectId: 'p2', paths: ['a.md'] }, 0],
  ['the active project', { projectId: 'p1', paths: ['a.md'] }, 1],
  ['no project id', { paths: ['a.md'] }, 1],
])('a change notification for %s refreshes %i times, keeping the list visible', async (_name, payload, refreshes) => {
  const { host, hook, listCalls } = setup();
  await waitFor(() => expect(hook.result.current.loading).toBe(false));
  await waitFor(() => expect(host.listenerCount('docs-changed')).toBe(1));
  const before = listCalls();
  act(() => host.emit('docs-changed', payload));
  expect(hook.result.current.loading).toBe(false);
  await waitFor(() => expect(listCalls()).toBe(before + refreshes));
});

test('a failed refresh keeps the previous list and reports the error', async () => {
  let fail = false;
  const { hook } = setup(() => {
    if (fail) throw { error: 'Project not found: p1', status: 404 };
    return [entry('a.md')];
  });
  await waitFor(() => expect(hook.result.current.loading).toBe(false));
  fail = true;
  act(() => hook.result.current.reload());
  await waitFor(() => expect(hook.result.current.error).toBe('HTTP 404: '));
  expect(hook.result.current.files.map((file) => file.path)).toEqual(['a.md']);
});
