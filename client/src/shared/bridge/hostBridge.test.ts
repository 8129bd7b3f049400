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

// A stand-in for the page's workers: runs the script the bridge made, and records what it is sent.
function workerKind(fails = false) {
  const sources = new Map<string, string>();
  const made: { sent: unknown[][] }[] = [];
  class FakeBlob {
    constructor(readonly parts: string[]) {}
  }
  class FakeWorker {
    onmessage: ((event: { data: unknown }) => void) | null = null;
    onerror: (() => void) | null = null;
    readonly sent: unknown[][] = [];
    private readonly scope: Record<string, unknown> = {
      onmessage: undefined,
      postMessage: (data: unknown) => setTimeout(() => this.onmessage?.({ data: structuredClone(data) })),
    };
    constructor(url: string) {
      new Function('scope', `with (scope) { ${sources.get(url)} }`)(this.scope);
      made.push(this);
    }
    postMessage(data: unknown[]) {
      this.sent.push(data);
      if (fails) setTimeout(() => this.onerror?.());
      else (this.scope.onmessage as (event: { data: unknown }) => void)({ data: structuredClone(data) });
    }
  }
  const URL = {
    createObjectURL: (blob: FakeBlob) => {
      const url = `blob:${sources.size}`;
      sources.set(url, blob.parts.join(''));
      return url;
    },
  };
  return { made, globals: { Worker: FakeWorker, Blob: FakeBlob, URL } };
}

function installBridge(answer: Answer, redeem?: Redeem, globals: Record<string, unknown> = {}) {
  const fetch = vi.fn(
    async () => new Response(answer.body, { status: answer.status, headers: { 'Content-Type': answer.type } }),
  );
  const postMessage = vi.fn(redeem ?? holding(''));
  const fakeWindow: Record<string, unknown> = {
    location: { origin: 'vorlin://localhost' },
    fetch,
    webkit: redeem ? { messageHandlers: { vorlinReply: { postMessage } } } : undefined,
    ...globals,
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

  const longText = JSON.stringify({ path: 'a.md', content: 'A line of "quoted" text.\n'.repeat(40) });
  const manyValues = JSON.stringify(Array.from({ length: 400 }, (_, i) => ({ id: `n${i}` })));
  it.each([
    { name: 'a long text in pieces', text: longText, pieceSize: 100, fails: false, kinds: ['piece', 'parse'] },
    {
      name: 'a long text when the worker fails',
      text: longText,
      pieceSize: 100,
      fails: true,
      kinds: ['piece', 'parse'],
    },
    {
      name: 'a long text that is not JSON',
      text: `x${longText}`,
      pieceSize: 100,
      fails: false,
      kinds: ['piece', 'parse'],
    },
    { name: 'a long text in one piece', text: longText, pieceSize: 1 << 20, fails: false, kinds: [] },
    { name: 'many small values', text: manyValues, pieceSize: 2000, fails: false, kinds: [] },
  ])(
    'reads $name as the page would parse it, in a worker only for a text',
    async ({ text, pieceSize, fails, kinds }) => {
      const workers = workerKind(fails);
      const { host } = installBridge({ status: 200, type: HELD, body: 't' }, holding(text, pieceSize), workers.globals);
      let expected: unknown = text;
      try {
        expected = JSON.parse(text);
      } catch {
        // The text as it is, as for any answer that is not JSON.
      }
      await expect(host.invoke('read_markdown_file', {})).resolves.toEqual(expected);
      const sent = workers.made.flatMap((worker) => worker.sent.map((message) => message[1]));
      expect([...new Set(sent)]).toEqual(kinds);
      if (kinds.length) expect(sent.filter((kind) => kind === 'piece').length).toBe(Math.ceil(text.length / pieceSize));
    },
  );

  it('tells the worker to drop the pieces of a reply that cannot be redeemed to the end', async () => {
    const workers = workerKind();
    const served = holding(longText, 100);
    const { host } = installBridge(
      { status: 200, type: HELD, body: 't' },
      async (asked) => {
        if (asked.offset === 300) throw new Error('The reply is not held');
        return served(asked);
      },
      workers.globals,
    );
    await expect(host.invoke('read_markdown_file', {})).rejects.toThrow('The reply is not held');
    expect(workers.made[0].sent.map((message) => message[1])).toEqual(['piece', 'piece', 'piece', 'drop']);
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
