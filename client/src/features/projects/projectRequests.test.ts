import { afterEach, expect, test, vi } from 'vitest';
import { emptyProjectForm } from './projectForm';
import { createProject, deleteProject, projectUrl, setProjectEnabled } from './projectRequests';

afterEach(() => {
  vi.restoreAllMocks();
});

test.each([
  ['plain', '/api/projects/plain'],
  ['a/b ?#%', '/api/projects/a%2Fb%20%3F%23%25'],
])('the id %j goes into the path as %j', (id, url) => {
  expect(projectUrl(id)).toBe(url);
});

test('requests with a body say it is JSON; a delete sends none', async () => {
  const fetch = vi.spyOn(window, 'fetch').mockImplementation(async () => new Response('{"project":{}}'));
  await createProject({ ...emptyProjectForm, name: 'N' });
  await setProjectEnabled('x', false);
  await deleteProject('x');
  expect(fetch.mock.calls).toEqual([
    [
      '/api/projects',
      {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: '{"name":"N","folderPath":"","excludedMarkdownFolders":[]}',
      },
    ],
    [
      '/api/projects/x',
      { method: 'PATCH', headers: { 'Content-Type': 'application/json' }, body: '{"enabled":false}' },
    ],
    ['/api/projects/x', { method: 'DELETE' }],
  ]);
});

test.each([
  ['a body with an error', '{"error":"folderPath is already registered"}', 'folderPath is already registered'],
  ['a body without one', '{}', 'HTTP 502'],
  ['a body that is not JSON', '<html>', 'HTTP 502'],
])('a failed answer with %s', async (_case, body, message) => {
  vi.spyOn(window, 'fetch').mockImplementation(async () => new Response(body, { status: 502 }));
  await expect(deleteProject('x')).rejects.toThrow(message);
});
