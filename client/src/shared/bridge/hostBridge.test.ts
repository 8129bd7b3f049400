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

interface PieceAsked {
  ticket: string;
  offset: number;
}

type Redeem = (asked: PieceAsked) => Promise<unknown>;

// The host's side of a held reply: the text served in pieces of the given number of characters;
// an offset counts characters here (the host counts bytes), the bridge only sends back each next.
function holding(text: string, pieceSize = 1 << 20): Redeem {
  const characters = Array.from(text);
  return async ({ offset }) => {
    const end = offset + pieceSize;
    return { text: characters.slice(offset, end).join(''), next: end < characters.length ? end : null };
  };
}

function installBridge(answer: Answer, redeem?: Redeem) {
  const fetch = vi.fn(
    async () => new Response(answer.body, { status: answer.status, headers: { 'Content-Type': answer.type } }),
  );
  const postMessage = vi.fn(redeem ?? holding(''));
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
    const { host, postMessage } = installBridge(answer, holding('{"a":1}'));
    await expect(host.invoke('list_markdown_files', {})).resolves.toEqual({ a: 1 });
    expect(postMessage).toHaveBeenCalledTimes(redeemed);
    if (redeemed) expect(postMessage).toHaveBeenCalledWith({ ticket: 'ticket-1', offset: 0 });
  });

  const text = JSON.stringify({ content: 'naïve café — 文書 🗂 end', n: [1, 2, 3] });
  const length = Array.from(text).length;
  it.each([
    { name: 'one piece', pieceSize: length },
    { name: 'two pieces', pieceSize: Math.ceil(length / 2) },
    { name: 'one character a piece', pieceSize: 1 },
  ])('joins a held reply redeemed in $name, asking each next offset once in order', async ({ pieceSize }) => {
    const { host, postMessage } = installBridge({ status: 200, type: HELD, body: 't' }, holding(text, pieceSize));
    await expect(host.invoke('read_markdown_file', {})).resolves.toEqual(JSON.parse(text));
    const offsets = postMessage.mock.calls.map(([asked]) => asked.offset);
    expect(offsets).toEqual(Array.from({ length: Math.ceil(length / pieceSize) }, (_, i) => i * pieceSize));
    expect(postMessage.mock.calls.every(([asked]) => asked.ticket === 't')).toBe(true);
  });

  it.each([
    { name: 'with the message handler', handler: true, accept: `${HELD}, application/json` },
    { name: 'without it', handler: false, accept: undefined },
  ])('accepts a held reply only $name', async ({ handler, accept }) => {
    const { host, fetch } = installBridge(
      { status: 200, type: 'application/json', body: '1' },
      handler ? holding('') : undefined,
    );
    await host.invoke('x', {});
    const init = (fetch.mock.calls[0] as unknown[])[1] as RequestInit;
    expect((init.headers as Record<string, string> | undefined)?.Accept).toBe(accept);
  });

  it('rejects with a held error body, keeping the status', async () => {
    const { host } = installBridge(
      { status: 404, type: HELD, body: 't' },
      holding('{"status":404,"message":"gone"}', 4),
    );
    await expect(host.invoke('read_markdown_file', {})).rejects.toEqual({ status: 404, message: 'gone' });
  });

  it.each([
    { name: 'the first piece', failAt: 0 },
    { name: 'a later piece', failAt: 8 },
  ])('rejects when $name cannot be redeemed', async ({ failAt }) => {
    const served = holding(text, 8);
    const { host } = installBridge({ status: 200, type: HELD, body: 't' }, async (asked) => {
      if (asked.offset === failAt) throw new Error('The reply is not held');
      return served(asked);
    });
    await expect(host.invoke('get_doc_graph', {})).rejects.toThrow('The reply is not held');
  });

  it('keeps the handler it found before page scripts ran', async () => {
    const { host, postMessage } = installBridge({ status: 200, type: HELD, body: 't' }, holding('[1]'));
    const later = { postMessage: vi.fn(async () => '"rerouted"') };
    // A page script replacing the handler afterwards does not reroute the bridge.
    (globalThis as Record<string, unknown>).webkit = { messageHandlers: { vorlinReply: later } };
    await expect(host.invoke('x', {})).resolves.toEqual([1]);
    expect(postMessage).toHaveBeenCalled();
    expect(later.postMessage).not.toHaveBeenCalled();
    delete (globalThis as Record<string, unknown>).webkit;
  });
});
