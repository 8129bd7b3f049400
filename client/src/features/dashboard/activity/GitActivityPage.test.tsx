import { fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeServerStatus, installFakeServer } from '../../../test/fakeServer';
import { renderServerPage } from '../../../test/serverPage';
import { GitActivityPage } from './GitActivityPage';

function isoDaysAgo(days: number): string {
  const moment = new Date();
  moment.setDate(moment.getDate() - days);
  return moment.toISOString().slice(0, 10);
}

describe('GitActivityPage', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('counts commits, asks for 500 of them and filters by a clicked week', async () => {
    const today = isoDaysAgo(0);
    const server = installFakeServer({
      'GET /api/git-log': [
        { hash: 'abcdef1234', date: today, message: 'Add <script>x</script>', author: 'Ann' },
        { hash: '1111111999', date: '2001-01-01', message: 'Ancient', author: 'Bob' },
      ],
    });
    renderServerPage(<GitActivityPage />, { path: '/graph/activity', route: '/graph/activity' });
    expect(await screen.findByText('All commits (2)')).toBeInTheDocument();
    expect(server.requests[0].query.get('limit')).toBe('500');
    expect(screen.getByText('Add <script>x</script>')).toBeInTheDocument();
    expect(screen.getByText('abcdef1')).toBeInTheDocument();
    const cell = screen.getByLabelText(`${today} — 1 commit`);
    fireEvent.click(cell);
    expect(screen.getByText(/^Week of .* \(1\)$/)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Clear filter' }));
    expect(screen.getByText('All commits (2)')).toBeInTheDocument();
  });

  it('shows an error', async () => {
    installFakeServer({ 'GET /api/git-log': new FakeServerStatus(500, '', 'Boom') });
    renderServerPage(<GitActivityPage />, { path: '/graph/activity', route: '/graph/activity' });
    expect(await screen.findByText('Error: HTTP 500: Boom')).toBeInTheDocument();
  });

  it('without a project asks nothing and shows an empty grid', async () => {
    const server = installFakeServer({});
    renderServerPage(<GitActivityPage />, {
      path: '/graph/activity',
      route: '/graph/activity',
      projects: [],
      active: '',
    });
    expect(await screen.findByText('No commits in this period.')).toBeInTheDocument();
    expect(server.requests).toHaveLength(0);
  });
});
