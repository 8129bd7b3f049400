import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { StrictMode } from 'react';
import { MemoryRouter, Route, Routes, useLocation, useNavigate, type NavigateFunction } from 'react-router-dom';
import { afterEach, describe, expect, it, test, vi } from 'vitest';
import { ProjectProvider } from '../../shared/projects/ProjectProvider';
import type { Project } from '../../shared/projects/project';
import { ROUTER_FUTURE } from '../../shared/routerFuture';
import { deferred } from '../../test/deferred';
import { installFakeRegistry, type FakeRegistry } from '../../test/projectRegistry';
import { project } from '../../test/projects';
import { ProjectsPage } from './ProjectsPage';

const DIALOG = 'plugin:dialog|open';
let navigate: NavigateFunction;

function LocationProbe() {
  const location = useLocation();
  navigate = useNavigate();
  return <span data-testid="location">{`${location.pathname} ${JSON.stringify(location.state)}`}</span>;
}

type Entry = string | { pathname: string; state: unknown };

function renderPage(entries: Entry[] = ['/projects']) {
  return render(
    <StrictMode>
      <ProjectProvider>
        <MemoryRouter initialEntries={entries} initialIndex={entries.length - 1} future={ROUTER_FUTURE}>
          <Routes>
            <Route
              path="/projects"
              element={
                <>
                  <ProjectsPage />
                  <LocationProbe />
                </>
              }
            />
            <Route path="*" element={<LocationProbe />} />
          </Routes>
        </MemoryRouter>
      </ProjectProvider>
    </StrictMode>,
  );
}

async function renderLoaded(projects: Project[] = [], entries?: Entry[]): Promise<FakeRegistry> {
  const registry = installFakeRegistry(projects);
  renderPage(entries);
  await screen.findByRole('heading', { name: /Manage project roots/ });
  return registry;
}

const nameField = () => screen.getByLabelText('Name') as HTMLInputElement;
const folderField = () => screen.getByLabelText('Folder path') as HTMLInputElement;
const exclusionsField = () => screen.getByLabelText('Folders to exclude from markdown scan') as HTMLTextAreaElement;
const notice = () => screen.queryByText((_, element) => element?.classList.contains('projects-notice') ?? false);
const cardNames = () => screen.queryAllByRole('heading', { level: 3 }).map((heading) => heading.textContent);
const card = (name: string) => screen.getByRole('heading', { level: 3, name }).closest('li') as HTMLElement;

afterEach(() => {
  vi.restoreAllMocks();
});

describe('the list', () => {
  it('sorts by name, marks the active and disabled projects and shows exclusions', async () => {
    await renderLoaded([
      { ...project('b', true, 'beta'), excludedMarkdownFolders: ['docs/archive', 'vendor'] },
      project('a', false, 'Alpha'),
      project('c', true, 'Émile'),
    ]);
    expect(cardNames()).toEqual(['Alpha', 'beta', 'Émile']);
    expect(card('beta')).toHaveClass('projects-card--active');
    expect(within(card('beta')).getByText('Active')).toBeInTheDocument();
    expect(within(card('Alpha')).getByText('Disabled')).toBeInTheDocument();
    expect(
      within(card('beta'))
        .getAllByText(/^Skip: /)
        .map((chip) => chip.textContent),
    ).toEqual(['Skip: docs/archive', 'Skip: vendor']);
    expect(
      within(card('beta'))
        .getAllByRole('button')
        .map((button) => button.getAttribute('title')),
    ).toEqual(['Select beta', 'Edit beta', 'Disable beta', 'Delete beta']);
    expect(within(card('Alpha')).getByRole('button', { name: 'Enable Alpha' })).toBeInTheDocument();

    fireEvent.click(within(card('Émile')).getByRole('button', { name: 'Select Émile' }));
    expect(card('Émile')).toHaveClass('projects-card--active');
  });

  it('without projects shows the empty box', async () => {
    await renderLoaded([]);
    expect(
      screen.getByText('No projects saved yet. Add one with an absolute folder path to start browsing docs.'),
    ).toBeInTheDocument();
  });

  it('shows a spinner while the list loads and a failed load as the error line', async () => {
    const answer = deferred<unknown>();
    const registry = installFakeRegistry([]);
    registry.host.handle('list_projects', () => answer.promise);
    renderPage();
    expect(screen.getByRole('progressbar', { name: 'Loading projects' })).toBeInTheDocument();
    await act(async () => answer.reject({ error: 'Invalid projects config: x', status: 500 }));
    expect(await screen.findByText('Error: HTTP 500:')).toHaveClass('projects-load-error');
  });
});

describe('creating', () => {
  it('sends the form, selects the new project and clears the form', async () => {
    const registry = await renderLoaded([project('a', true, 'Alpha')]);
    const user = userEvent.setup();
    await user.type(nameField(), ' Guide ');
    await user.type(folderField(), '/work/guide');
    fireEvent.change(exclusionsField(), { target: { value: 'docs/archive\n\n\\docs\\archive\\\n/other/' } });
    await user.click(screen.getByRole('button', { name: 'Create project' }));

    expect(await screen.findByRole('status')).toHaveTextContent('Project created.');
    expect(registry.calls('create_project')).toEqual([
      { input: { name: ' Guide ', folderPath: '/work/guide', excludedMarkdownFolders: ['docs/archive', 'other'] } },
    ]);
    expect(card('Guide')).toHaveClass('projects-card--active');
    expect(nameField().value).toBe('');
    expect(folderField().value).toBe('');
    expect(exclusionsField().value).toBe('');
  });

  it('keeps the form and shows the backend message when the create fails', async () => {
    const registry = await renderLoaded([]);
    const loads = registry.calls('list_projects').length;
    fireEvent.change(folderField(), { target: { value: '/work/guide' } });
    fireEvent.click(screen.getByRole('button', { name: 'Create project' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('name is required');
    expect(notice()).toHaveClass('projects-notice--error');
    expect(folderField().value).toBe('/work/guide');
    expect(registry.calls('list_projects')).toHaveLength(loads);
  });

  it('disables only the submit button while a request runs', async () => {
    const registry = await renderLoaded([project('a', true, 'Alpha')]);
    const answer = deferred<unknown>();
    registry.host.handle('create_project', () => answer.promise);
    fireEvent.change(nameField(), { target: { value: 'New' } });
    fireEvent.change(folderField(), { target: { value: '/work/new' } });
    fireEvent.click(screen.getByRole('button', { name: 'Create project' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Create project' })).toBeDisabled());
    expect(within(card('Alpha')).getByRole('button', { name: 'Edit Alpha' })).toBeEnabled();
    await act(async () => answer.reject({ error: 'folderPath does not exist', status: 400 }));
    expect(await screen.findByRole('alert')).toHaveTextContent('folderPath does not exist');
    expect(screen.getByRole('button', { name: 'Create project' })).toBeEnabled();
  });
});

describe('editing', () => {
  it('fills the form, saves name and exclusions, and returns to creating', async () => {
    const registry = await renderLoaded([{ ...project('a', true, 'Alpha'), excludedMarkdownFolders: ['old'] }]);
    fireEvent.click(screen.getByRole('button', { name: 'Edit Alpha' }));
    expect(screen.getByRole('heading', { name: 'Edit project' })).toBeInTheDocument();
    expect(nameField().value).toBe('Alpha');
    expect(folderField().value).toBe('/home/user/a');
    expect(exclusionsField().value).toBe('old');

    fireEvent.change(nameField(), { target: { value: 'Alpha docs' } });
    fireEvent.change(exclusionsField(), { target: { value: 'old\nnew/' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save changes' }));

    expect(await screen.findByRole('status')).toHaveTextContent('Project updated.');
    expect(registry.calls('update_project')).toEqual([
      { id: 'a', input: { name: 'Alpha docs', folderPath: '/home/user/a', excludedMarkdownFolders: ['old', 'new'] } },
    ]);
    expect(within(card('Alpha docs')).getByText('Skip: new')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Create project' })).toBeInTheDocument();
    expect(nameField().value).toBe('');
  });

  it('Cancel clears the form', async () => {
    await renderLoaded([project('a', true, 'Alpha')]);
    fireEvent.click(screen.getByRole('button', { name: 'Edit Alpha' }));
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.getByRole('heading', { name: 'Create project' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Cancel' })).toBeNull();
    expect(nameField().value).toBe('');
  });

  it('puts an id that is not a plain segment into the URL encoded, and it arrives intact', async () => {
    const registry = await renderLoaded([project('a/b ?#%', true, 'Odd')]);
    fireEvent.click(screen.getByRole('button', { name: 'Disable Odd' }));
    expect(await screen.findByRole('status')).toHaveTextContent('Project disabled.');
    fireEvent.click(screen.getByRole('button', { name: 'Delete Odd' }));
    expect(await screen.findByRole('status')).toHaveTextContent('Deleted Odd.');
    expect(registry.calls('update_project')).toEqual([{ id: 'a/b ?#%', input: { enabled: false } }]);
    expect(registry.calls('delete_project')).toEqual([{ id: 'a/b ?#%' }]);
  });
});

describe('enabling, disabling and deleting', () => {
  it('disabling the active project moves the choice to the next enabled one; enabling says so', async () => {
    const registry = await renderLoaded([project('a', true, 'Alpha'), project('b', true, 'Beta')]);
    fireEvent.click(screen.getByRole('button', { name: 'Disable Alpha' }));
    expect(await screen.findByRole('status')).toHaveTextContent('Project disabled.');
    expect(registry.calls('update_project')).toEqual([{ id: 'a', input: { enabled: false } }]);
    expect(card('Beta')).toHaveClass('projects-card--active');
    expect(within(card('Alpha')).getByText('Disabled')).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Enable Alpha' }));
    await waitFor(() => expect(screen.getByRole('status')).toHaveTextContent('Project enabled.'));
    expect(registry.calls('update_project')[1]).toEqual({ id: 'a', input: { enabled: true } });
  });

  it('keeps what is typed in the form across the reload that follows a change', async () => {
    await renderLoaded([project('a', true, 'Alpha')]);
    fireEvent.change(nameField(), { target: { value: 'Half typed' } });
    fireEvent.click(screen.getByRole('button', { name: 'Disable Alpha' }));
    expect(await screen.findByRole('status')).toHaveTextContent('Project disabled.');
    expect(nameField().value).toBe('Half typed');
  });

  it('deletes without asking', async () => {
    const confirm = vi.spyOn(window, 'confirm');
    const registry = await renderLoaded([project('a', true, 'Alpha'), project('b', true, 'Beta')]);
    fireEvent.click(screen.getByRole('button', { name: 'Delete Alpha' }));
    expect(await screen.findByRole('status')).toHaveTextContent('Deleted Alpha.');
    expect(confirm).not.toHaveBeenCalled();
    expect(registry.calls('delete_project')).toEqual([{ id: 'a' }]);
    expect(cardNames()).toEqual(['Beta']);
  });

  it('shows a failure of a card action as the error notice', async () => {
    const registry = await renderLoaded([project('a', true, 'Alpha')]);
    registry.projects.splice(0, 1);
    fireEvent.click(screen.getByRole('button', { name: 'Delete Alpha' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Project not found: a');
    expect(cardNames()).toEqual(['Alpha']);
  });
});

describe('the folder picker', () => {
  test.each([
    ['an empty name takes the folder name', '', '/home/user/Guide', 'Guide'],
    ['a typed name stays', 'Mine', '/home/user/Guide', 'Mine'],
    ['a Windows-style path names its last segment', '', 'C:\\Work\\Guide', 'Guide'],
  ])('%s', async (_case, typed, chosen, name) => {
    const registry = await renderLoaded([]);
    registry.host.handle(DIALOG, () => chosen);
    fireEvent.change(nameField(), { target: { value: typed } });
    fireEvent.change(folderField(), { target: { value: '/home/user' } });
    fireEvent.click(screen.getByRole('button', { name: 'Browse' }));
    await waitFor(() => expect(folderField().value).toBe(chosen));
    expect(nameField().value).toBe(name);
    expect(screen.getByRole('button', { name: 'Browse' })).toHaveAttribute('title', 'Choose folder');
    expect(registry.calls(DIALOG)).toEqual([
      { options: { directory: true, multiple: false, defaultPath: '/home/user', title: 'Choose a project folder' } },
    ]);
  });

  it('a cancelled picker changes nothing; a failing one says why', async () => {
    const registry = await renderLoaded([]);
    registry.host.handle(DIALOG, () => null);
    fireEvent.change(folderField(), { target: { value: '/kept' } });
    fireEvent.click(screen.getByRole('button', { name: 'Browse' }));
    await waitFor(() => expect(registry.calls(DIALOG)).toHaveLength(1));
    expect(folderField().value).toBe('/kept');

    registry.host.handle(DIALOG, () => {
      throw 'Command plugin:dialog|open not allowed by ACL';
    });
    fireEvent.click(screen.getByRole('button', { name: 'Browse' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Command plugin:dialog|open not allowed by ACL');
  });

  it('"New project" clears the form and opens the picker without a default folder', async () => {
    const registry = await renderLoaded([project('a', true, 'Alpha')]);
    registry.host.handle(DIALOG, () => null);
    fireEvent.click(screen.getByRole('button', { name: 'Edit Alpha' }));
    fireEvent.click(screen.getByRole('button', { name: 'New project' }));
    expect(screen.getByRole('heading', { name: 'Create project' })).toBeInTheDocument();
    expect(nameField().value).toBe('');
    await waitFor(() =>
      expect(registry.calls(DIALOG)).toEqual([
        { options: { directory: true, multiple: false, title: 'Choose a project folder' } },
      ]),
    );
  });
});

describe('arriving with a request from the shell', () => {
  it('newProject opens the picker once and fills folder and name', async () => {
    const registry = installFakeRegistry([]);
    registry.host.handle(DIALOG, () => 'C:\\Work\\Guide');
    renderPage(['/docs', { pathname: '/projects', state: { newProject: true } }]);
    await waitFor(() => expect(folderField().value).toBe('C:\\Work\\Guide'));
    expect(nameField().value).toBe('Guide');
    expect(registry.calls(DIALOG)).toHaveLength(1);
    expect(screen.getByTestId('location')).toHaveTextContent('/projects null');
  });

  it('prefillProject fills the form, focuses the name and is not repeated by going back and forth', async () => {
    const registry = installFakeRegistry([]);
    renderPage([
      '/docs',
      { pathname: '/projects', state: { prefillProject: { folderPath: '/drop/Notes', name: 'Notes' } } },
    ]);
    await waitFor(() => expect(nameField()).toHaveFocus());
    expect(nameField().value).toBe('Notes');
    expect(folderField().value).toBe('/drop/Notes');
    expect(screen.getByTestId('location')).toHaveTextContent('/projects null');
    expect(registry.calls(DIALOG)).toHaveLength(0);

    fireEvent.change(nameField(), { target: { value: 'Renamed' } });
    act(() => navigate(-1));
    expect(screen.getByTestId('location')).toHaveTextContent('/docs');
    act(() => navigate(1));
    await screen.findByLabelText('Name');
    expect(nameField().value).toBe('');
  });

  it('prefillProject replaces an edit in progress', async () => {
    const registry = await renderLoaded([project('a', true, 'Alpha')]);
    fireEvent.click(screen.getByRole('button', { name: 'Edit Alpha' }));
    act(() => navigate('/projects', { state: { prefillProject: { folderPath: '/drop/x', name: '' } } }));
    await waitFor(() => expect(screen.getByRole('heading', { name: 'Create project' })).toBeInTheDocument());
    expect(folderField().value).toBe('/drop/x');
    expect(nameField().value).toBe('');
    expect(registry.calls(DIALOG)).toHaveLength(0);
  });
});

describe('in a browser', () => {
  it('has no Browse button and "New project" only clears the form', async () => {
    const fetch = vi.spyOn(window, 'fetch');
    render(
      <ProjectProvider initialProjects={[project('a', true, 'Alpha')]} skipInitialFetch>
        <MemoryRouter initialEntries={['/projects']} future={ROUTER_FUTURE}>
          <ProjectsPage />
        </MemoryRouter>
      </ProjectProvider>,
    );
    expect(screen.queryByRole('button', { name: 'Browse' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Edit Alpha' }));
    fireEvent.click(screen.getByRole('button', { name: 'New project' }));
    expect(screen.getByRole('heading', { name: 'Create project' })).toBeInTheDocument();
    expect(nameField().value).toBe('');
    expect(fetch).not.toHaveBeenCalled();
  });
});
