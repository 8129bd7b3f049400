import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FEATURES_BODY } from '../../../test/dashboardFixtures';
import { FakeServerStatus, installFakeServer } from '../../../test/fakeServer';
import { renderServerPage } from '../../../test/serverPage';
import { FeaturesPage } from './FeaturesPage';

const ROUTES = { 'GET /api/features': FEATURES_BODY };

function rowIds() {
  const table = screen.getByRole('table');
  return [...table.querySelectorAll('tr[data-feature-row]')].map((row) => row.getAttribute('data-feature-row'));
}

describe('FeaturesPage', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('lists, filters by status and searches', async () => {
    installFakeServer(ROUTES);
    renderServerPage(<FeaturesPage />, { path: '/features', route: '/features' });
    expect(screen.getByText('Loading feature management workspace...')).toBeInTheDocument();
    expect(await screen.findByText('All features')).toBeInTheDocument();
    expect(rowIds()).toEqual(['F-3', 'F-2', 'F-1']);
    expect(screen.getByText('3 / 3')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'in progress' }));
    expect(await screen.findByText('In-progress features')).toBeInTheDocument();
    expect(rowIds()).toEqual(['F-2']);
    fireEvent.click(screen.getByRole('button', { name: 'Clear status filter' }));
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search features' }), { target: { value: 'LOG' } });
    expect(rowIds()).toEqual(['F-1']);
  });

  it('edits and saves the selected feature, then reloads', async () => {
    const server = installFakeServer({ ...ROUTES, 'PUT /api/features/F-2': { feature: { id: 'F-2' } } });
    renderServerPage(<FeaturesPage />, { path: '/features?feature=F-2', route: '/features' });
    const editor = await screen.findByRole('form', { name: 'Feature editor' });
    await waitFor(() => expect(within(editor).getByLabelText('Priority')).toHaveValue('high'));
    fireEvent.change(within(editor).getByLabelText('Dependencies'), { target: { value: 'F-1,\nF-3' } });
    fireEvent.click(within(editor).getByRole('button', { name: 'Save F-2' }));
    expect(await screen.findByRole('status')).toHaveTextContent('Saved F-2 successfully.');
    const put = server.requests.find((request) => request.method === 'PUT');
    expect(put?.query.get('projectId')).toBe('p1');
    expect(put?.body).toMatchObject({
      dependencies: ['F-1', 'F-3'],
      priority: 'high',
      acceptance_criteria: ['finds words'],
    });
    await waitFor(() => expect(server.requests.filter((request) => request.path === '/api/features')).toHaveLength(2));
  });

  it('explains a server without the update route', async () => {
    installFakeServer({
      ...ROUTES,
      'PUT /api/features/F-1': new FakeServerStatus(404, '<pre>Cannot PUT /api/features/F-1</pre>'),
    });
    renderServerPage(<FeaturesPage />, { path: '/features', route: '/features' });
    const editor = await screen.findByRole('form', { name: 'Feature editor' });
    fireEvent.click(within(editor).getByRole('button', { name: 'Save F-1' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Restart it before saving again');
    expect(within(editor).getByText(/^Save failed: /)).toBeInTheDocument();
  });

  it("keeps the parameter's feature selected when another row is clicked", async () => {
    installFakeServer(ROUTES);
    renderServerPage(<FeaturesPage />, { path: '/features?feature=F-1', route: '/features' });
    const editor = await screen.findByRole('form', { name: 'Feature editor' });
    fireEvent.click(screen.getByText('Export'));
    expect(within(editor).getByRole('button', { name: 'Save F-1' })).toBeInTheDocument();
  });

  it('shows a load error', async () => {
    installFakeServer({ 'GET /api/features': new FakeServerStatus(500, 'x', 'Internal Server Error') });
    renderServerPage(<FeaturesPage />, { path: '/features', route: '/features' });
    expect(await screen.findByText('Error: HTTP 500: Internal Server Error')).toBeInTheDocument();
  });
});
