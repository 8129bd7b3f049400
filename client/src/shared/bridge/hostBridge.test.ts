import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { DesktopHost } from './desktopHost';

// The desktop program's bridge script, run against a stand-in window.
const source = readFileSync(join(__dirname, '../../../../src/desktop/host_bridge.js'), 'utf8');

interface Answer {
  status: number;
  type: string;
  body: string;
}

function installBridge(answer: Answer, redeem?: (ticket: string) => Promise<string>) {
  const fetch = vi.fn(
    async () => new Response(answer.body, { status: answer.status, headers: { 'Content-Type': answer.type } }),
  );
  const postMessage = vi.fn(redeem ?? (async () => ''));
  const fakeWindow: Record<string, unknown> = {
    location: { origin: 'vorlin://localhost' },
    fetch,
    webkit: redeem ? { messageHandlers: { vorlinReply: { postMessage } } } : undefined,
  };
  new Function('window', source)(fakeWindow);
  return { host: fakeWindow.__VORLIN_HOST__ as DesktopHost, fetch, postMessage };
}

const HELD = 'application/vnd.vorlin.held-reply';

describe('the host bridge', () => {
  it.each([
    { name: 'a plain answer', answer: { status: 200, type: 'application/json', body: '{"a":1}' }, redeemed: 0 },
    { name: 'a held answer', answer: { status: 200, type: HELD, body: 'ticket-1' }, redeemed: 1 },
  ])('resolves $name with its JSON value', async ({ answer, redeemed }) => {
    const { host, postMessage } = installBridge(answer, async () => '{"a":1}');
    await expect(host.invoke('list_markdown_files', {})).resolves.toEqual({ a: 1 });
    expect(postMessage).toHaveBeenCalledTimes(redeemed);
    if (redeemed) expect(postMessage).toHaveBeenCalledWith('ticket-1');
  });

  it.each([
    { name: 'with the message handler', handler: true, accept: `${HELD}, application/json` },
    { name: 'without it', handler: false, accept: undefined },
  ])('accepts a held reply only $name', async ({ handler, accept }) => {
    const { host, fetch } = installBridge(
      { status: 200, type: 'application/json', body: '1' },
      handler ? async () => '' : undefined,
    );
    await host.invoke('x', {});
    const init = (fetch.mock.calls[0] as unknown[])[1] as RequestInit;
    expect((init.headers as Record<string, string> | undefined)?.Accept).toBe(accept);
  });

  it('rejects with a held error body, keeping the status', async () => {
    const { host } = installBridge(
      { status: 404, type: HELD, body: 't' },
      async () => '{"status":404,"message":"gone"}',
    );
    await expect(host.invoke('read_markdown_file', {})).rejects.toEqual({ status: 404, message: 'gone' });
  });

  it('rejects when the held reply cannot be redeemed', async () => {
    const { host } = installBridge({ status: 200, type: HELD, body: 't' }, async () => {
      throw new Error('The reply is not held');
    });
    await expect(host.invoke('get_doc_graph', {})).rejects.toThrow('The reply is not held');
  });

  it('keeps the handler it found before page scripts ran', async () => {
    const redeem = vi.fn(async () => '[1]');
    const { host } = installBridge({ status: 200, type: HELD, body: 't' }, redeem);
    const later = { postMessage: vi.fn(async () => '"rerouted"') };
    // A page script replacing the handler afterwards does not reroute the bridge.
    (globalThis as Record<string, unknown>).webkit = { messageHandlers: { vorlinReply: later } };
    await expect(host.invoke('x', {})).resolves.toEqual([1]);
    expect(later.postMessage).not.toHaveBeenCalled();
    delete (globalThis as Record<string, unknown>).webkit;
  });
});
