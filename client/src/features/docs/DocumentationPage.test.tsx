import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import App from '../../app/App';
import { startDesktopPage } from '../start/desktopStart';
import { sendEarlyRequests } from '../start/sendEarlyRequests';
import type { Project } from '../../shared/projects/project';
import { deferred } from '../../test/deferred';
import { installFakeHost } from '../../test/fakeHost';
import { quickSearchCommands } from '../../test/fakeQuickSearch';
import { markdownEntry } from '../../test/markdownEntries';
import { project } from '../../test/projects';

const entryOf = (path: string, content: string) =>
  markdownEntry(path, content, { lastModified: '2025-03-05T12:00:00.000Z' });

type Files = Record<string, string>;

function notFound(): never {
  throw { error: 'File not found', status: 404 };
}

function installDocsHost(files: Files, projectRecord: Project, listExcluded: boolean, others: Project[]) {
  const state = { files, project: projectRecord };
  const host = installFakeHost({
    list_projects: () => ({ projects: [state.project, ...others] }),
    watch_project: () => null,
    list_markdown_files: () =>
      Object.entries(state.files)
        .filter(
          ([file]) =>
            listExcluded || !state.project.excludedMarkdownFolders.some((folder) => file.startsWith(`${folder}/`)),
        )
        .map(([file, content]) => entryOf(file, content)),
    read_markdown_file: ({ path: file }) => {
      const content = state.files[file as string];
      return content === undefined ? notFound() : { ...entryOf(file as string, content), content };
    },
    update_project: ({ input }) => {
      state.project = { ...state.project, ...(input as Partial<Project>) };
      return state.project;
    },
    ...quickSearchCommands(() =>
      Object.entries(state.files).map(([file, content]) => ({ ...entryOf(file, content), content })),
    ),
  });
  return { host, state };
}

function setup(
  path: string,
  files: Files,
  projectRecord: Project = project('p1'),
  listExcluded = false,
  others: Project[] = [],
  early = false,
) {
  window.history.replaceState(null, '', path);
  const { host, state } = installDocsHost(files, projectRecord, listExcluded, others);
  const before = window.history.length;
  if (early) void sendEarlyRequests(path);
  render(<App />);
  return { host, state, historyGrew: () => window.history.length - before };
}

function readCount(host: ReturnType<typeof installFakeHost>, file: string) {
  return host.invoke.mock.calls.filter(([command, args]) => command === 'read_markdown_file' && args.path === file)
    .length;
}

const article = () => screen.findByRole('heading', { level: 1 }, { timeout: 5000 });
const searchReady = () =>
  waitFor(() =>
    expect(screen.getByRole('button', { name: /Search document content/ })).toHaveAttribute(
      'data-search-state',
      'ready',
    ),
  );

beforeEach(() => {
  Element.prototype.scrollTo = vi.fn();
  Element.prototype.scrollIntoView = vi.fn();
});

afterEach(() => {
  window.history.replaceState(null, '', '/');
  document.body.className = '';
});

describe('DocumentationPage', () => {
  it('opens the root readme by default, replacing "/docs", and lists the tree', async () => {
    const { historyGrew } = setup('/docs', { 'a.md': '# A', 'readme.md': '# Read me', 'guide/intro.md': '# Intro' });
    expect(await article()).toHaveTextContent('Read me');
    expect(window.location.pathname).toBe('/docs/readme.md');
    expect(historyGrew()).toBe(0);
    const tree = await screen.findByRole('tree');
    expect(
      within(tree)
        .getAllByRole('treeitem')
        .map((row) => row.textContent),
    ).toEqual(['guide', 'intro.md', 'a.md', 'readme.md']);
    expect(within(tree).getByRole('treeitem', { name: 'readme.md' })).toHaveAttribute('aria-selected', 'true');
  });

  it('starts from the answers asked for before the first render, and asks again on a change', async () => {
    const { host } = setup('/', { 'a.md': '# A', 'README.md': '# Read me' }, project('p1'), false, [], true);
    expect(await article()).toHaveTextContent('Read me');
    const asked = (command: string) => host.commandNames().filter((name) => name === command).length;
    expect([asked('list_projects'), asked('list_markdown_files'), readCount(host, 'README.md')]).toEqual([1, 1, 1]);
    act(() => host.emit('docs-changed', { projectId: 'p1', paths: ['README.md'] }));
    await waitFor(() => expect([asked('list_markdown_files'), readCount(host, 'README.md')]).toEqual([2, 2]));
  });

  it('renders the answers that are in before the first render at once, with the tree after', async () => {
    window.history.replaceState(null, '', '/');
    const { host } = installDocsHost({ 'a.md': '# A', 'README.md': '# Read me' }, project('p1'), false, []);
    await startDesktopPage();
    render(<App />);
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Read me');
    expect(screen.queryByRole('tree')).toBeNull();
    expect(await screen.findByRole('treeitem', { name: 'a.md' })).toBeInTheDocument();
    expect(window.location.pathname).toBe('/docs/README.md');
    const asked = (command: string) => host.commandNames().filter((name) => name === command).length;
    expect([asked('list_projects'), asked('list_markdown_files'), readCount(host, 'README.md')]).toEqual([1, 1, 1]);
    act(() => host.emit('docs-changed', { projectId: 'p1', paths: ['README.md'] }));
    await waitFor(() => expect([asked('list_markdown_files'), readCount(host, 'README.md')]).toEqual([2, 2]));
  });

  it('starts from answers that came in after the start moved on, while the route goes to the document', async () => {
    window.history.replaceState(null, '', '/docs');
    const { host } = installDocsHost({ 'a.md': '# A', 'README.md': '# Read me' }, project('p1'), false, []);
    await sendEarlyRequests('/docs');
    render(<App />);
    expect(await screen.findByRole('treeitem', { name: 'a.md' })).toBeInTheDocument();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Read me');
    expect(window.location.pathname).toBe('/docs/README.md');
    expect(readCount(host, 'README.md')).toBe(1);
  });

  it('draws the first document before the tree', async () => {
    const read = deferred<unknown>();
    const { host } = setup('/docs', { 'README.md': '# Read me', 'guide/a.md': '# A' });
    host.handle('read_markdown_file', () => read.promise);
    await waitFor(() => expect(host.commandNames()).toContain('read_markdown_file'));
    const sidebar = document.querySelector('.markdown-file-sidebar') as HTMLElement;
    expect(within(sidebar).getByRole('status', { name: 'Loading' })).toBeInTheDocument();
    expect(screen.queryByRole('tree')).toBeNull();
    read.resolve({ ...entryOf('README.md', '# Read me'), content: '# Read me' });
    expect(await article()).toHaveTextContent('Read me');
    expect(await within(sidebar).findByRole('treeitem', { name: 'guide' })).toBeInTheDocument();
  });

  it('replaces the route of a document that is not listed', async () => {
    setup('/docs/docs/missing.md', { 'docs/z.md': '# Z', 'docs/a.md': '# A' });
    expect(await article()).toHaveTextContent('A');
    expect(window.location.pathname).toBe('/docs/docs/a.md');
  });

  it('shows the empty panel for a project without documents', async () => {
    setup('/docs/a.md', {});
    expect(await screen.findByText('This project does not expose any markdown files yet.')).toBeInTheDocument();
    await waitFor(() => expect(window.location.pathname).toBe('/docs'));
  });

  it('shows the failure of a document that cannot be read', async () => {
    const { host } = setup('/docs/a.md', { 'a.md': '# A' });
    host.handle('read_markdown_file', () => {
      throw { error: 'stream did not contain valid UTF-8', status: 500 };
    });
    expect(await screen.findByText('Error loading file: HTTP 500:')).toBeInTheDocument();
  });

  it('follows a link to another document', async () => {
    setup('/docs/guide/intro.md', {
      'guide/intro.md': '# Intro\n\nSee [the API](../api/ref.md#usage).',
      'api/ref.md': '# Reference',
    });
    await article();
    fireEvent.click(screen.getByRole('link', { name: 'the API' }));
    expect(await screen.findByRole('heading', { level: 1, name: 'Reference' })).toBeInTheDocument();
    expect(window.location.pathname).toBe('/docs/api/ref.md');
  });

  it.each([
    ['the folder', 'guide', 1],
    ['the file', 'guide/intro.md', 1],
    ['a sibling prefix', 'guid', 0],
  ])('re-reads the open document when %s changes on disk', async (_name, changed, rereads) => {
    const { host, state } = setup('/docs/guide/intro.md', { 'guide/intro.md': '# Intro' });
    await article();
    await waitFor(() => expect(host.listenerCount('docs-changed')).toBeGreaterThan(0));
    await searchReady();
    state.files = { 'guide/intro.md': '# Rewritten' };
    const before = readCount(host, 'guide/intro.md');
    act(() => host.emit('docs-changed', { projectId: 'p1', paths: [changed] }));
    if (rereads) expect(await screen.findByRole('heading', { level: 1, name: 'Rewritten' })).toBeInTheDocument();
    await waitFor(() => expect(readCount(host, 'guide/intro.md')).toBe(before + rereads));
  });

  it('lists without texts; quick search asks the backend, which follows the changes itself', async () => {
    const { host, state } = setup('/docs', { 'README.md': '# Home', 'a.md': 'alpha', 'b.md': 'beta' });
    await article();
    const listings = () =>
      host.invoke.mock.calls
        .filter(([command]) => command === 'list_markdown_files')
        .map(([, args]) => args.includeContent);
    expect(listings()[0]).toBe(false);
    await searchReady();
    state.files = { ...state.files, 'b.md': 'gamma ray' };
    act(() => host.emit('docs-changed', { projectId: 'p1', paths: ['b.md'] }));
    fireEvent.click(screen.getByRole('button', { name: /Search document content/ }));
    fireEvent.change(screen.getByRole('textbox', { name: 'Quick search documents' }), { target: { value: 'gamma' } });
    await waitFor(() => expect(document.querySelector('[data-quick-search-index="0"]')).toHaveTextContent('b.md'));
    expect(listings().filter(Boolean)).toHaveLength(0);
    expect(readCount(host, 'a.md') + readCount(host, 'b.md')).toBe(0);
  });

  it('ignores change notifications of another project, not those without one', async () => {
    const { host } = setup('/docs/a.md', { 'a.md': '# A' });
    await article();
    await waitFor(() => expect(host.listenerCount('docs-changed')).toBeGreaterThan(0));
    const before = readCount(host, 'a.md');
    act(() => host.emit('docs-changed', { projectId: 'other', paths: ['a.md'] }));
    act(() => host.emit('docs-changed', { paths: ['a.md'] }));
    await waitFor(() => expect(readCount(host, 'a.md')).toBe(before + 1));
  });

  it('excludes the folder of the open document and opens the default one', async () => {
    const { host, state } = setup('/docs/guide/intro.md', { 'README.md': '# Home', 'guide/intro.md': '# Intro' });
    await article();
    fireEvent.contextMenu(await screen.findByRole('treeitem', { name: 'guide' }));
    fireEvent.click(screen.getByRole('menuitem'));
    expect(await screen.findByRole('heading', { level: 1, name: 'Home' })).toBeInTheDocument();
    expect(window.location.pathname).toBe('/docs/README.md');
    expect(host.invoke).toHaveBeenCalledWith('update_project', {
      id: 'p1',
      input: { excludedMarkdownFolders: ['guide'] },
    });
    expect(state.project.excludedMarkdownFolders).toEqual(['guide']);
    expect(screen.queryByRole('treeitem', { name: 'guide' })).toBeNull();
  });

  it('does not send an exclusion that exists already', async () => {
    // A list from before the exclusion still shows the folder.
    const excluded = { ...project('p1'), excludedMarkdownFolders: ['old'] };
    const { host } = setup('/docs/README.md', { 'README.md': '# Home', 'old/x.md': '# X' }, excluded, true);
    await article();
    fireEvent.contextMenu(await screen.findByRole('treeitem', { name: 'old' }));
    fireEvent.click(screen.getByRole('menuitem'));
    expect(await screen.findByText('Folder is already excluded: old')).toBeInTheDocument();
    expect(host.commandNames()).not.toContain('update_project');
  });

  it('reports a failed open with the backend message', async () => {
    const { host } = setup('/docs/a.md', { 'a.md': '# A' });
    host.handle('open_markdown_file_externally', () => {
      throw { error: 'Access denied', status: 403 };
    });
    await article();
    fireEvent.click(screen.getByRole('button', { name: 'Open in Editor' }));
    expect(await screen.findByText('Could not open the file: Access denied')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Show in Folder' })).toBeInTheDocument();
  });

  it('shows the file details and jumps to a heading from the document map', async () => {
    setup('/docs/a.md', { 'a.md': '# A\n\n## Second part\n\ntext' });
    await article();
    expect(screen.getByText('Mar 5, 2025')).toBeInTheDocument();
    // The map follows the document's first screen.
    const map = await screen.findByRole('navigation', { name: 'Document map' });
    fireEvent.click(await within(map).findByRole('link', { name: 'Second part' }));
    expect(window.location.hash).toBe('#second-part');
    expect(within(map).getByRole('link', { name: 'Second part' })).toHaveAttribute('aria-current', 'location');
  });

  it('reads full screen until Escape', async () => {
    setup('/docs/a.md', { 'a.md': '# A' });
    await article();
    fireEvent.click(screen.getByRole('button', { name: 'Fullscreen' }));
    expect(document.body).toHaveClass('markdown-view-fullscreen');
    expect(screen.queryByRole('tree')).toBeNull();
    expect(screen.getByRole('button', { name: 'Exit fullscreen' })).toBeInTheDocument();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(document.body).not.toHaveClass('markdown-view-fullscreen');
  });

  describe('a document deleted on disk while edited', () => {
    async function editThenDelete() {
      const ctx = setup('/docs/guide/a.md', { 'README.md': '# Home', 'guide/a.md': '# A' });
      await article();
      await waitFor(() => expect(ctx.host.listenerCount('docs-changed')).toBeGreaterThan(0));
      fireEvent.click(screen.getByRole('button', { name: 'Edit Markdown' }));
      fireEvent.change(screen.getByRole('textbox', { name: 'Markdown source' }), { target: { value: '# A edited' } });
      ctx.state.files = { 'README.md': '# Home' };
      act(() => ctx.host.emit('docs-changed', { projectId: 'p1', paths: ['guide/a.md'] }));
      expect(
        await screen.findByText(/This file was deleted outside the app\. Your unsaved edits are kept/),
      ).toBeInTheDocument();
      expect(screen.getByRole('textbox', { name: 'Markdown source' })).toHaveValue('# A edited');
      expect(window.location.pathname).toBe('/docs/guide/a.md');
      return ctx;
    }

    it('saving asks once, then writes the edits back at the path', async () => {
      const { host, state } = await editThenDelete();
      host.handle('recreate_markdown_file', ({ path: file, content }) => {
        state.files = { ...state.files, [file as string]: content as string };
        return { ...entryOf(file as string, content as string), content };
      });
      const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);
      fireEvent.click(screen.getByRole('button', { name: /^Save/ }));
      await waitFor(() => expect(screen.queryByRole('textbox', { name: 'Markdown source' })).toBeNull());
      expect(confirm.mock.calls).toEqual([
        ['This file was deleted outside the app. Save your edits to create it again?'],
      ]);
      expect(host.commandNames()).not.toContain('save_markdown_file');
      expect(host.invoke).toHaveBeenCalledWith('recreate_markdown_file', {
        projectId: 'p1',
        path: 'guide/a.md',
        content: '# A edited',
      });
      expect(await screen.findByRole('heading', { level: 1, name: 'A edited' })).toBeInTheDocument();
      expect(screen.queryByRole('alert')).toBeNull();
      expect(window.location.pathname).toBe('/docs/guide/a.md');
      confirm.mockRestore();
    });

    it.each([
      ['Cancel', 'Cancel'],
      ['the banner', 'Discard edits'],
    ])('leaving through %s asks before the edits are dropped', async (_way, label) => {
      const { host } = await editThenDelete();
      const confirm = vi.spyOn(window, 'confirm').mockReturnValue(false);
      fireEvent.click(screen.getByRole('button', { name: label }));
      expect(confirm).toHaveBeenCalledWith('Discard unsaved markdown changes?');
      expect(screen.getByRole('textbox', { name: 'Markdown source' })).toHaveValue('# A edited');
      confirm.mockReturnValue(true);
      fireEvent.click(screen.getByRole('button', { name: label }));
      expect(await screen.findByRole('heading', { level: 1, name: 'Home' })).toBeInTheDocument();
      expect(host.commandNames()).not.toContain('recreate_markdown_file');
      confirm.mockRestore();
    });
  });

  describe('leaving unsaved edits', () => {
    const twoProjects = () => setup('/docs/a.md', { 'a.md': '# A' }, project('p1'), false, [project('p2')]);
    const ways: [string, (host: ReturnType<typeof installFakeHost>) => void, () => boolean][] = [
      [
        'the sidebar',
        () => fireEvent.click(screen.getByRole('link', { name: 'Projects' })),
        () => window.location.pathname === '/projects',
      ],
      [
        'the project choice',
        () =>
          fireEvent.change(screen.getByRole('combobox', { name: 'Select active project' }), {
            target: { value: 'p2' },
          }),
        () => (screen.getByRole('combobox', { name: 'Select active project' }) as HTMLSelectElement).value === 'p2',
      ],
      [
        'the menu',
        (host) => act(() => host.emit('menu-action', 'new-project')),
        () => window.location.pathname === '/projects',
      ],
    ];

    it.each(
      ways.flatMap(([name, leave, left]) => [[name, leave, left, false] as const, [name, leave, left, true] as const]),
    )('through %s asks first (answer %s)', async (_name, leave, left, answer) => {
      const { host } = twoProjects();
      await article();
      await waitFor(() => expect(screen.getAllByRole('option')).toHaveLength(2));
      fireEvent.click(screen.getByRole('button', { name: 'Edit Markdown' }));
      fireEvent.change(screen.getByRole('textbox', { name: 'Markdown source' }), { target: { value: '# A edited' } });
      const confirm = vi.spyOn(window, 'confirm').mockReturnValue(answer);
      leave(host);
      expect(confirm).toHaveBeenCalledWith('Discard unsaved markdown changes?');
      await waitFor(() => expect(left()).toBe(answer));
      if (!answer) expect(screen.getByRole('textbox', { name: 'Markdown source' })).toHaveValue('# A edited');
      confirm.mockRestore();
    });

    it('asks nothing without edits', async () => {
      setup('/docs/a.md', { 'a.md': '# A' });
      await article();
      fireEvent.click(screen.getByRole('button', { name: 'Edit Markdown' }));
      const confirm = vi.spyOn(window, 'confirm');
      fireEvent.click(screen.getByRole('link', { name: 'Projects' }));
      await waitFor(() => expect(window.location.pathname).toBe('/projects'));
      expect(confirm).not.toHaveBeenCalled();
      confirm.mockRestore();
    });
  });
});
