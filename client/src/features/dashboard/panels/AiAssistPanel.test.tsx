import { fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeServerStatus, installFakeServer } from '../../../test/fakeServer';
import { renderServerPage } from '../../../test/serverPage';
import { AgentBriefPanel } from './AgentBriefPanel';
import { AiAssistPanel, type AiAssistAction } from './AiAssistPanel';

const ACTIONS: AiAssistAction[] = [
  { id: 'qa', label: 'Ask', request: { task: 'repo-qa', prompt: 'why?' } },
  { id: 'plan', label: 'Plan', request: { task: 'work-session-plan', prompt: 'plan' } },
];

const CONFIG = { enabled: true, provider: '', models: { primary: 'm1' }, supportedTasks: ['repo-qa'] };

describe('AiAssistPanel', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('disables unsupported tasks, sends the request and keeps the answer under a later error', async () => {
    let fail = false;
    const server = installFakeServer({
      'GET /api/ai/config': CONFIG,
      'POST /api/ai/assist': () =>
        fail
          ? new FakeServerStatus(502, { error: 'provider down' })
          : {
              response: {
                status: 'ready',
                summary: 'All good',
                answerMarkdown: 'Use <img src=x onerror=alert(1)> **this**',
                diagnostics: { latencyMs: 9999 },
                usage: { model: 'm1', inputTokens: 3 },
              },
            },
    });
    renderServerPage(<AiAssistPanel title="Assist" surface="dashboard" actions={ACTIONS} />);
    expect(await screen.findByText('provider · m1')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Plan/ })).toBeDisabled();
    fireEvent.click(screen.getByRole('button', { name: /Ask/ }));
    expect(await screen.findByText('All good')).toBeInTheDocument();
    expect(server.requests.at(-1)?.body).toEqual({ surface: 'dashboard', task: 'repo-qa', prompt: 'why?' });
    expect(screen.getByText('Model m1 · input 3 · output 0 · latency 10.0s')).toBeInTheDocument();
    expect(document.querySelector('img')).toBeNull();
    fail = true;
    fireEvent.click(screen.getByRole('button', { name: /Ask/ }));
    expect(await screen.findByText('Failed to load the AI response: provider down')).toBeInTheDocument();
    expect(screen.getByText('All good')).toBeInTheDocument();
  });

  it('with the assistant disabled sends nothing', async () => {
    const server = installFakeServer({ 'GET /api/ai/config': { ...CONFIG, enabled: false } });
    renderServerPage(<AiAssistPanel title="Assist" surface="dashboard" actions={ACTIONS} />);
    expect(await screen.findByText(/AI assistance is currently disabled/)).toBeInTheDocument();
    for (const button of screen.getAllByRole('button')) expect(button).toBeDisabled();
    expect(server.requests.map((request) => request.path)).toEqual(['/api/ai/config']);
  });

  it('a malformed configuration answer leaves the assistant disabled with its error', async () => {
    installFakeServer({ 'GET /api/ai/config': new FakeServerStatus(500, 'x', 'Oops') });
    renderServerPage(<AiAssistPanel title="Assist" surface="dashboard" actions={ACTIONS} />);
    expect(
      await screen.findByText('Failed to load the AI assistant configuration: HTTP 500: Oops'),
    ).toBeInTheDocument();
  });
});

describe('AgentBriefPanel copy', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('without clipboard access shows the fallback and keeps the label', async () => {
    installFakeServer({});
    vi.stubGlobal('navigator', { ...navigator, clipboard: undefined });
    renderServerPage(
      <AgentBriefPanel
        feature={{ id: 'F-1' }}
        brief={{ goal: 'g', pasteText: 'paste me' }}
        loading={false}
        error={null}
        expanded
        onToggle={() => undefined}
      />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Copy brief' }));
    await waitFor(() =>
      expect(
        screen.getByText('Copy is unavailable in this environment. The brief text is still ready to paste.'),
      ).toBeInTheDocument(),
    );
    expect(screen.getByRole('button', { name: 'Copy brief' })).toBeInTheDocument();
  });
});
