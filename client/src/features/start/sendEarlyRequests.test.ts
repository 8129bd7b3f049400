import { afterEach, describe, expect, it } from 'vitest';
import { sendEarlyRequests } from './sendEarlyRequests';
import { dropEarlyAnswers, takeEarlyAnswer } from '../../shared/bridge/earlyRequests';
import { ACTIVE_PROJECT_STORAGE_KEY, type Project } from '../../shared/projects/project';
import { installFakeHost, uninstallFakeHost } from '../../test/fakeHost';
import { markdownEntry } from '../../test/markdownEntries';
import { project } from '../../test/projects';

const LIST_P1 = '/api/markdown-files?projectId=p1';
const LIST_P2 = '/api/markdown-files?projectId=p2';
const README_P1 = '/api/markdown-files/README.md?projectId=p1';

interface Case {
  name: string;
  location: string;
  projects: Project[] | (() => never);
  stored?: string;
  files?: () => unknown;
  asked: string[];
  /** The projects whose list was asked for, in order; the last is the one opened. */
  lists?: string[];
}

const failure = () => {
  throw { error: 'no registry', status: 500 };
};

const cases: Case[] = [
  {
    name: 'the start location opens the default document',
    location: '/',
    projects: [project('p1')],
    asked: ['list_projects', 'list_markdown_files', 'read_markdown_file'],
  },
  {
    name: 'the docs route opens it too',
    location: '/docs',
    projects: [project('p1')],
    asked: ['list_projects', 'list_markdown_files', 'read_markdown_file'],
  },
  {
    name: 'a routed document is the page’s own request',
    location: '/docs/a.md',
    projects: [project('p1')],
    asked: ['list_projects', 'list_markdown_files'],
  },
  {
    name: 'the stored project comes first',
    location: '/',
    projects: [project('p1'), project('p2')],
    stored: 'p2',
    asked: ['list_projects', 'list_markdown_files', 'read_markdown_file'],
    lists: ['p2'],
  },
  {
    name: 'a stored project that is gone: the picked one is listed',
    location: '/',
    projects: [project('p1')],
    stored: 'p9',
    asked: ['list_projects', 'list_markdown_files', 'list_markdown_files', 'read_markdown_file'],
    lists: ['p9', 'p1'],
  },
  {
    name: 'a stored project now disabled: the picked one is listed',
    location: '/',
    projects: [project('p1'), project('p2', false)],
    stored: 'p2',
    asked: ['list_projects', 'list_markdown_files', 'list_markdown_files', 'read_markdown_file'],
    lists: ['p2', 'p1'],
  },
  { name: 'no enabled project: no list', location: '/', projects: [project('p1', false)], asked: ['list_projects'] },
  { name: 'a failed project list ends the chain', location: '/', projects: failure, asked: ['list_projects'] },
  {
    name: 'a failed file list asks for no document',
    location: '/',
    projects: [project('p1')],
    files: failure,
    asked: ['list_projects', 'list_markdown_files'],
  },
  {
    name: 'an empty file list asks for no document',
    location: '/',
    projects: [project('p1')],
    files: () => [],
    asked: ['list_projects', 'list_markdown_files'],
  },
];

afterEach(() => {
  dropEarlyAnswers();
  uninstallFakeHost();
  window.localStorage.clear();
});

describe('early requests', () => {
  it.each(cases)('$name', async ({ location, projects, stored, files, asked, lists }) => {
    if (stored) window.localStorage.setItem(ACTIVE_PROJECT_STORAGE_KEY, stored);
    const host = installFakeHost({
      list_projects: () => (typeof projects === 'function' ? projects() : { projects }),
      list_markdown_files: files ?? (() => [markdownEntry('README.md', '# Hi'), markdownEntry('a.md')]),
      read_markdown_file: ({ path }) => ({ ...markdownEntry(String(path), '# Hi'), content: '# Hi' }),
    });
    await sendEarlyRequests(location);
    expect(host.commandNames()).toEqual(asked);
    const readArgs = host.invoke.mock.calls.find(([command]) => command === 'read_markdown_file')?.[1];
    if (readArgs) expect(readArgs).toEqual({ projectId: lists?.at(-1) ?? stored ?? 'p1', path: 'README.md' });
    if (lists) {
      const listed = host.invoke.mock.calls.filter(([command]) => command === 'list_markdown_files');
      expect(listed.map(([, args]) => args.projectId)).toEqual(lists);
    }
  });

  it('asks for the stored project’s list before the projects are in, and serves it once they confirm it', async () => {
    window.localStorage.setItem(ACTIVE_PROJECT_STORAGE_KEY, 'p1');
    let answerProjects: (value: unknown) => void = () => undefined;
    const host = installFakeHost({
      list_projects: () => new Promise((resolve) => (answerProjects = resolve)),
      list_markdown_files: () => [markdownEntry('README.md', '# Hi')],
      read_markdown_file: () => ({ ...markdownEntry('README.md', '# Hi'), content: '# Hi' }),
    });
    const started = sendEarlyRequests('/');
    await Promise.resolve();
    expect(host.commandNames()).toEqual(['list_projects', 'list_markdown_files']);
    answerProjects({ projects: [project('p1')] });
    await started;
    expect(host.commandNames()).toEqual(['list_projects', 'list_markdown_files', 'read_markdown_file']);
    expect(await (await takeEarlyAnswer(LIST_P1))?.json()).toEqual([markdownEntry('README.md', '# Hi')]);
  });

  it('drops the list of a stored project the projects do not confirm', async () => {
    window.localStorage.setItem(ACTIVE_PROJECT_STORAGE_KEY, 'p2');
    installFakeHost({
      list_projects: () => ({ projects: [project('p1')] }),
      list_markdown_files: () => [markdownEntry('README.md', '# Hi')],
      read_markdown_file: () => ({ ...markdownEntry('README.md', '# Hi'), content: '# Hi' }),
    });
    await sendEarlyRequests('/');
    expect(takeEarlyAnswer(LIST_P2)).toBeUndefined();
    expect(await takeEarlyAnswer(LIST_P1)).toBeDefined();
  });

  it('serves each answer once, as the response the page would have had', async () => {
    installFakeHost({
      list_projects: () => ({ projects: [project('p1')] }),
      list_markdown_files: () => [markdownEntry('README.md', '# Hi')],
      read_markdown_file: () => {
        throw { error: 'File not found', status: 404 };
      },
    });
    await sendEarlyRequests('/');
    expect(takeEarlyAnswer(LIST_P2)).toBeUndefined();
    const list = await takeEarlyAnswer(LIST_P1);
    expect(list?.status).toBe(200);
    expect(await list?.json()).toEqual([markdownEntry('README.md', '# Hi')]);
    expect(takeEarlyAnswer(LIST_P1)).toBeUndefined();
    const read = await takeEarlyAnswer(README_P1);
    expect([read?.ok, read?.status, read?.headers.get('Content-Type')]).toEqual([false, 404, 'application/json']);
    expect(JSON.parse((await read?.text()) ?? '')).toEqual({ error: 'File not found' });
  });

  it('serves nothing once the start is over', async () => {
    installFakeHost({ list_projects: () => ({ projects: [] }) });
    await sendEarlyRequests('/');
    dropEarlyAnswers();
    expect(takeEarlyAnswer('/api/projects')).toBeUndefined();
  });
});
