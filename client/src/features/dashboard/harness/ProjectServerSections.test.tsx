import { fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeServerStatus, installFakeServer } from '../../../test/fakeServer';
import { renderServerPage } from '../../../test/serverPage';
import { ProjectsPage } from '../../projects/ProjectsPage';
import { ProjectHarnessSections } from './ProjectServerSections';

describe('the Projects page in a browser', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('adds the assistant, the harness wizards and a bootstrap button per card, and no Browse button', async () => {
    installFakeServer({
      'GET /api/ai/config': { enabled: false },
      'GET /api/harness/bootstrap/presets': { presets: [] },
    });
    renderServerPage(<ProjectsPage />, { path: '/projects', route: '/projects' });
    expect(screen.getByText('Manage project roots and bootstrap new harnesses.')).toBeInTheDocument();
    expect(await screen.findByRole('button', { name: 'Bootstrap Alpha' })).toBeInTheDocument();
    expect(await screen.findByRole('region', { name: 'Harness bootstrap' })).toBeInTheDocument();
    expect(await screen.findByRole('region', { name: 'AI work assistant' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Browse/ })).toBeNull();
  });
});

describe('harness wizards', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('previews with the chosen preset and applies the plan', async () => {
    const server = installFakeServer({
      'GET /api/harness/bootstrap/presets': { presets: [{ id: 'node', label: 'Node app' }] },
      'POST /api/harness/bootstrap/preview': { plan: { files: ['AGENTS.md'] } },
      'POST /api/harness/bootstrap/apply': { plan: { files: ['AGENTS.md'], applied: true } },
      'POST /api/harness/retrofit/preview': new FakeServerStatus(409, { error: 'Already set up' }),
    });
    renderServerPage(<ProjectHarnessSections />);
    await screen.findByRole('option', { name: 'Node app' });
    fireEvent.change(screen.getByRole('combobox', { name: 'Preset' }), { target: { value: 'node' } });
    fireEvent.click(screen.getByRole('button', { name: 'Preview bootstrap' }));
    expect(await screen.findByText(/"AGENTS.md"/)).toBeInTheDocument();
    const preview = server.requests.find((request) => request.path === '/api/harness/bootstrap/preview');
    expect(preview?.body).toEqual({ preset: 'node' });
    expect(preview?.query.get('projectId')).toBe('p1');
    fireEvent.click(screen.getByRole('button', { name: 'Apply bootstrap' }));
    expect(await screen.findByText('Applied.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Preview retrofit' }));
    expect(await screen.findByText('Already set up')).toBeInTheDocument();
    expect(server.requests.find((request) => request.path === '/api/harness/retrofit/preview')?.body).toEqual({});
  });

  it('without an active project says to select one and sends nothing', async () => {
    const server = installFakeServer({ 'GET /api/harness/bootstrap/presets': { presets: [] } });
    renderServerPage(<ProjectHarnessSections />, { projects: [], active: '' });
    fireEvent.click(await screen.findByRole('button', { name: 'Preview retrofit' }));
    expect(await screen.findByText('Select a project before generating a retrofit plan.')).toBeInTheDocument();
    await waitFor(() =>
      expect(server.requests.map((request) => request.path)).toEqual(['/api/harness/bootstrap/presets']),
    );
  });
});
