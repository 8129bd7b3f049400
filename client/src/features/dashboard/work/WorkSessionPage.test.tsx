import { fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DASHBOARD_ROUTES } from '../../../test/dashboardFixtures';
import { FakeServerStatus, installFakeServer } from '../../../test/fakeServer';
import { renderServerPage } from '../../../test/serverPage';
import { WorkSessionPage } from './WorkSessionPage';

describe('WorkSessionPage', () => {
  afterEach(() => vi.unstubAllGlobals());

  it("focuses the top action's feature and shows its guidance, context and actions", async () => {
    const server = installFakeServer(DASHBOARD_ROUTES);
    renderServerPage(<WorkSessionPage />);
    expect(screen.getByText('Loading work session cockpit...')).toBeInTheDocument();
    expect(await screen.findByText('Search guidance', {}, { timeout: 5000 })).toBeInTheDocument();
    expect(screen.getByText('3 features tracked')).toBeInTheDocument();
    expect(screen.getByRole('combobox', { name: 'Select active feature' })).toHaveValue('F-2');
    // Server text stays text.
    expect(screen.getByRole('option', { name: 'F-2 — Search <b>bold</b>' })).toBeInTheDocument();
    expect(await screen.findByText('src/search.ts')).toBeInTheDocument();
    expect(screen.getByText('Rank 1')).toBeInTheDocument();
    expect(await screen.findByText('index')).toBeInTheDocument();
    const requested = server.requests.map((request) => `${request.path}?${request.query}`);
    expect(requested).toContain('/api/next-actions/packet?projectId=p1&featureId=F-2&actionId=act-1');
    expect(
      server.requests.every((request) => request.query.get('projectId') === 'p1' || request.path === '/api/ai/config'),
    ).toBe(true);
  });

  it('records a verification outcome and reloads the list', async () => {
    const server = installFakeServer({ ...DASHBOARD_ROUTES, 'PUT /api/next-actions/verification': { ok: true } });
    renderServerPage(<WorkSessionPage />);
    fireEvent.click(await screen.findByRole('button', { name: 'Partial' }));
    await waitFor(() =>
      expect(server.requests.find((request) => request.method === 'PUT')?.body).toEqual({
        checkId: 'unit',
        outcome: 'partial',
        command: 'npm test',
        summary: 'Unit tests marked partial from the cockpit.',
      }),
    );
    await waitFor(() =>
      expect(server.requests.filter((request) => request.path === '/api/next-actions')).toHaveLength(2),
    );
  });

  it('shows the cockpit error with the server hint', async () => {
    installFakeServer({ 'GET /api/features': new FakeServerStatus(503, 'down', 'Service Unavailable') });
    renderServerPage(<WorkSessionPage />);
    expect(await screen.findByText('Cockpit unavailable')).toBeInTheDocument();
    expect(screen.getByText('Error: HTTP 503: Service Unavailable')).toBeInTheDocument();
    expect(screen.getByText('Make sure the dashboard server is running on port 3001.')).toBeInTheDocument();
  });

  it('without an active project asks nothing and shows empty statistics', async () => {
    const server = installFakeServer(DASHBOARD_ROUTES);
    renderServerPage(<WorkSessionPage />, { projects: [], active: '' });
    expect(await screen.findByText('0 features tracked')).toBeInTheDocument();
    expect(screen.getByText('No focus feature')).toBeInTheDocument();
    expect(screen.queryByText('Progress Overview')).toBeNull();
    expect(server.requests.map((request) => request.path)).toEqual(['/api/ai/config']);
  });

  it('choosing another feature sets the parameter and drops the action', async () => {
    installFakeServer(DASHBOARD_ROUTES);
    renderServerPage(<WorkSessionPage />, { path: '/?action=act-1' });
    const select = await screen.findByRole('combobox', { name: 'Select active feature' });
    fireEvent.change(select, { target: { value: 'F-3' } });
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('/?feature=F-3'));
  });
});
