import { createDocGraphLayout, type LayoutReply, type LayoutRequest } from './docGraphLayout';

// A scheduler driven by the test: nothing runs until the test says so.
function harness() {
  const replies: LayoutReply[] = [];
  let queue: Array<() => void> = [];
  const handle = createDocGraphLayout({
    post: (reply) => replies.push(reply),
    schedule: (callback) => {
      queue.push(callback);
      return () => {
        queue = queue.filter((entry) => entry !== callback);
      };
    },
    random: (() => {
      let seed = 1;
      return () => ((seed = (seed * 16807) % 2147483647) - 1) / 2147483646;
    })(),
  });
  const counts = () => ({
    ticks: replies.filter((reply) => reply.type === 'tick').length,
    ends: replies.filter((reply) => reply.type === 'end').length,
  });
  return {
    replies,
    counts,
    send: (request: LayoutRequest) => handle(request),
    pending: () => queue.length,
    /** Runs scheduled ticks until none waits; at most one may ever wait. */
    runAll() {
      while (queue.length > 0) {
        expect(queue.length).toBe(1);
        queue.shift()!();
      }
    },
    reset: () => replies.splice(0),
  };
}

const INIT: LayoutRequest = {
  type: 'init',
  data: {
    nodeList: [
      { id: 'a.md', linkCount: 2 },
      { id: 'b.md', linkCount: 1 },
      { id: 'c.md', linkCount: 1 },
      { id: 'lonely.md', linkCount: 0 },
    ],
    linkList: [
      { source: 'a.md', target: 'b.md' },
      { source: 'c.md', target: 'a.md' },
    ],
    width: 800,
    height: 600,
  },
};

function cooled() {
  const layout = harness();
  layout.send(INIT);
  layout.runAll();
  layout.reset();
  return layout;
}

describe('the layout worker', () => {
  test('a fresh layout sends 285 ticks of packed positions, then "end"', () => {
    const layout = harness();
    layout.send(INIT);
    expect(layout.counts()).toEqual({ ticks: 1, ends: 0 });
    layout.runAll();
    expect(layout.counts()).toEqual({ ticks: 285, ends: 1 });
    expect(layout.replies.at(-1)).toEqual({ type: 'end' });
    const last = layout.replies.at(-2) as Extract<LayoutReply, { type: 'tick' }>;
    expect(last.positions).toBeInstanceOf(Float32Array);
    expect(last.positions).toHaveLength(8);
    // The layout settles near the origin.
    for (const value of last.positions) expect(Math.abs(value)).toBeLessThan(200);
  });

  test('an empty node list still ticks 285 times with empty arrays', () => {
    const layout = harness();
    layout.send({ type: 'init', data: { nodeList: [], linkList: [], width: 800, height: 600 } });
    layout.runAll();
    expect(layout.counts()).toEqual({ ticks: 285, ends: 1 });
    expect((layout.replies[0] as Extract<LayoutReply, { type: 'tick' }>).positions).toHaveLength(0);
  });

  test('a link to an unknown node fails the build and sends no tick', () => {
    const layout = harness();
    const data = { ...INIT.data, linkList: [{ source: 'a.md', target: 'gone.md' }] } as Extract<
      LayoutRequest,
      { type: 'init' }
    >['data'];
    expect(() => layout.send({ type: 'init', data })).toThrow('node not found: gone.md');
    expect(layout.replies).toEqual([]);
    expect(layout.pending()).toBe(0);
  });

  test.each<[string, LayoutRequest[], { ticks: number; ends: number }]>([
    [
      'a pin after the end runs 235 more ticks, then "end"',
      [{ type: 'pin', data: { id: 'a.md', x: 50, y: 50 } }],
      { ticks: 235, ends: 1 },
    ],
    ['a reheat after the end starts again', [{ type: 'reheat' }], { ticks: 256, ends: 1 }],
    ['an unpin never restarts', [{ type: 'unpin', data: { id: 'a.md' } }], { ticks: 0, ends: 0 }],
    ['a pin of an unknown id is ignored', [{ type: 'pin', data: { id: 'x.md', x: 1, y: 1 } }], { ticks: 0, ends: 0 }],
  ])('%s', (_label, requests, expected) => {
    const layout = cooled();
    for (const request of requests) layout.send(request);
    layout.runAll();
    expect(layout.counts()).toEqual(expected);
  });

  test('a pin while running moves only the fixed position: one chain, one "end"', () => {
    const layout = harness();
    layout.send(INIT);
    layout.send({ type: 'pin', data: { id: 'b.md', x: 123, y: -45 } });
    layout.runAll();
    expect(layout.counts()).toEqual({ ticks: 285, ends: 1 });
    const last = layout.replies.at(-2) as Extract<LayoutReply, { type: 'tick' }>;
    expect([last.positions[2], last.positions[3]]).toEqual([123, -45]);
  });

  test('"stop" ends ticking without "end"; a pin then restarts at alpha 0.3', () => {
    const layout = harness();
    layout.send(INIT);
    layout.send({ type: 'stop' });
    layout.runAll();
    expect(layout.counts()).toEqual({ ticks: 1, ends: 0 });
    layout.reset();
    layout.send({ type: 'pin', data: { id: 'a.md', x: 0, y: 0 } });
    layout.runAll();
    expect(layout.counts()).toEqual({ ticks: 235, ends: 1 });
  });

  test('a reheat while running replaces the waiting tick instead of starting a second chain', () => {
    const layout = harness();
    layout.send(INIT);
    layout.send({ type: 'reheat' });
    expect(layout.pending()).toBe(1);
    layout.runAll();
    expect(layout.counts().ends).toBe(1);
  });
});
