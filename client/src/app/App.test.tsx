import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, test, vi } from 'vitest';
import { installFakeServer } from '../test/fakeServer';
import App from './App';
import { installFakeHost } from '../test/fakeHost';
import { project } from '../test/projects';

function setWindowWidth(width: number) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
}

function renderAt(path: string, projects = [project('a', true, 'Alpha')]) {
  window.history.replaceState(null, '', path);
  const host = installFakeHost({
    list_projects: () => ({ projects }),
    watch_project: () => null,
    unwatch_project: () => null,
  });
  render(<App />);
  return host;
}

describe('App in the desktop program', () => {
  afterEach(() => {
    setWindowWidth(1024);
    window.history.replaceState(null, '', '/');
  });

  it('lands on /docs in the frame, replacing "/"', async () => {
    const before = window.history.length;
    renderAt('/');
    await waitFor(() => expect(window.location.pathname).toBe('/docs'));
    expect(window.history.length).toBe(before);
    await waitFor(() => expect(screen.getByText('Alpha / Documentation')).toBeInTheDocument());
    const nav = screen.getByRole('navigation');
    expect(
      within(nav)
        .getAllByRole('link')
        .map((link) => link.textContent),
    ).toEqual(['Projects', 'Docs', 'Doc Graph']);
    expect(within(nav).getByText('Docs').closest('a')).toHaveClass('nav-item--active');
  });

  test.each([
    [900, true],
    [901, false],
  ])('at %i px the sidebar starts collapsed: %s', (width, collapsed) => {
    setWindowWidth(width);
    renderAt('/docs');
    expect(screen.queryByRole('navigation') === null).toBe(collapsed);
    expect(screen.getAllByLabelText('Go to dashboard home')).toHaveLength(1);
    expect(screen.getByRole('button', { name: collapsed ? 'Expand sidebar' : 'Collapse sidebar' })).toBeInTheDocument();
  });

  it('the toggle hides and shows the sidebar', () => {
    renderAt('/docs');
    fireEvent.click(screen.getByRole('button', { name: 'Collapse sidebar' }));
    expect(screen.queryByRole('navigation')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Expand sidebar' }));
    expect(screen.getByRole('navigation')).toBeInTheDocument();
  });

  it('choosing Aegean applies the mediterranean theme', () => {
    renderAt('/docs');
    const aegean = screen.getByRole('button', { name: 'Aegean' });
    expect(aegean).toHaveAttribute('title', 'Switch to Mediterranean theme');
    fireEvent.click(aegean);
    expect(document.documentElement.dataset.theme).toBe('mediterranean');
    expect(document.documentElement.style.colorScheme).toBe('light');
    expect(aegean).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: 'Night' })).toHaveAttribute('aria-pressed', 'false');
  });

  it('offers the enabled projects and switches between them', async () => {
    renderAt('/docs', [project('a', true, 'Alpha'), project('off', false, 'Off'), project('b', true, 'Beta')]);
    const select = screen.getByLabelText('Select active project');
    await waitFor(() => expect(select).toBeEnabled());
    expect(
      within(select)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual(['Alpha', 'Beta']);
    fireEvent.change(select, { target: { value: 'b' } });
    expect(screen.getByText('Beta / Documentation')).toBeInTheDocument();
  });

  it('without an enabled project shows the page title alone', async () => {
    renderAt('/docs', [project('off', false)]);
    await waitFor(() => expect(screen.getByRole('option', { name: 'No enabled projects' })).toBeInTheDocument());
    expect(screen.getByLabelText('Select active project')).toBeDisabled();
    expect(screen.getByText('Documentation', { selector: '.topbar-breadcrumb' })).toBeInTheDocument();
  });

  it('shows a notice with a dismiss button', async () => {
    const host = renderAt('/docs');
    await waitFor(() => expect(host.dragDropListenerCount()).toBe(1));
    act(() => host.dragDrop({ type: 'drop', paths: ['/a', '/b'], position: { x: 0, y: 0 } }));
    const notice = screen.getByRole('status');
    expect(notice).toHaveTextContent('Drop one folder at a time to add a project.');
    fireEvent.click(within(notice).getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('status')).toBeNull();
  });
});

it('in a browser the sidebar lists the server pages', () => {
  window.history.replaceState(null, '', '/docs');
  const pending = new Promise<Response>(() => undefined);
  const original = window.fetch;
  window.fetch = () => pending;
  render(<App />);
  window.fetch = original;
  expect(screen.getAllByRole('link').map((link) => link.textContent)).toEqual([
    'Work Session',
    'Features',
    'Projects',
    'Docs',
  ]);
  expect(screen.getByRole('button', { name: 'Graph' })).toHaveAttribute('aria-expanded', 'false');
});

describe('App in a browser', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    window.history.replaceState(null, '', '/');
  });

  it('"/" is the Work Session page and the navigation offers the dashboard screens', async () => {
    installFakeServer({
      'GET /api/projects': { projects: [project('a', true, 'Alpha')] },
      'GET /api/features': { features: [], stats: null },
    });
    window.history.replaceState(null, '', '/');
    render(<App />);
    expect(
      await screen.findByText(
        'Start from one feature, one next step, and the exact repo context needed to act.',
        {},
        { timeout: 5000 },
      ),
    ).toBeInTheDocument();
    expect(window.location.pathname).toBe('/');
    const nav = screen.getByRole('navigation');
    expect(within(nav).getByText('Features')).toBeInTheDocument();
    expect(within(nav).getByText('Graph')).toBeInTheDocument();
  });
});
