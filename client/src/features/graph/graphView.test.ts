import type { GraphNode } from './docGraph';
import {
  MAX_ZOOM,
  MIN_ZOOM,
  fitView,
  hitTest,
  screenToWorld,
  wheelZoom,
  worldToScreen,
  type ViewState,
} from './graphView';

const W = 800;
const H = 600;

function node(id: string, linkCount: number, x?: number, y?: number): GraphNode {
  return { id, label: id, dir: '.', linkCount, x, y };
}

describe('coordinates', () => {
  test('a world point and its screen point map onto each other', () => {
    const view: ViewState = { scale: 2, panX: 30, panY: -10 };
    expect(worldToScreen(view, W, H, { x: 5, y: 7 })).toEqual({ x: 400 + 30 + 10, y: 300 - 10 + 14 });
    expect(screenToWorld(view, W, H, { x: 440, y: 304 })).toEqual({ x: 5, y: 7 });
  });
});

describe('hitTest', () => {
  const nodes = [node('a', 0, 0, 0), node('b', 6, 30, 0), node('c', 0), node('far', 0, 100, 100)];

  test.each([
    ['inside the hit radius of an orphan only', { x: -11, y: 0 }, 'a'],
    ['where two overlap, the one drawn last', { x: 10, y: 0 }, 'b'],
    ['at the edge of the large radius', { x: 54, y: 0 }, 'b'],
    ['just outside every radius', { x: 55, y: 0 }, null],
    ['far from all', { x: 50, y: 50 }, null],
  ])('%s', (_label, point, expected) => {
    expect(hitTest(nodes, point)?.id ?? null).toBe(expected);
  });

  test('nodes without a position are never hit', () => {
    expect(hitTest([node('c', 3)], { x: 0, y: 0 })).toBeNull();
  });
});

describe('wheelZoom', () => {
  test.each([
    ['up zooms in', -1, 1, 1.1],
    ['down zooms out', 1, 1, 0.9],
    ['stops at the upper limit', -1, 9.5, MAX_ZOOM],
    ['stops at the lower limit', 1, 0.16, MIN_ZOOM],
    ['stays at the lower limit', 1, MIN_ZOOM, MIN_ZOOM],
  ])('%s', (_label, deltaY, scale, expected) => {
    expect(wheelZoom({ scale, panX: 0, panY: 0 }, W, H, deltaY, { x: 0, y: 0 }).scale).toBeCloseTo(expected);
  });

  test('the world point under the pointer stays under it', () => {
    const view: ViewState = { scale: 1.3, panX: -40, panY: 25 };
    const pointer = { x: 123, y: 456 };
    const before = screenToWorld(view, W, H, pointer);
    let next = view;
    for (const deltaY of [-3, -3, 5, -1, 2]) next = wheelZoom(next, W, H, deltaY, pointer);
    const after = screenToWorld(next, W, H, pointer);
    expect(after.x).toBeCloseTo(before.x);
    expect(after.y).toBeCloseTo(before.y);
  });
});

describe('fitView', () => {
  test('nothing happens without positioned nodes', () => {
    expect(fitView([node('a', 1)], W, H)).toBeNull();
  });

  test('two or more connected nodes: only they are framed', () => {
    const view = fitView([node('a', 1, -100, 0), node('b', 1, 100, 50), node('o', 0, 5000, 5000)], W, H)!;
    expect(view.scale).toBeCloseTo(Math.min((W - 160) / 200, (H - 160) / 50, 2.5));
    expect(view.panX).toBeCloseTo(0);
    expect(view.panY).toBeCloseTo(-25 * view.scale);
  });

  test('a single connected node: every positioned node is framed', () => {
    const view = fitView([node('a', 1, 0, 0), node('o', 0, 640, 0), node('n', 0)], W, H)!;
    expect(view.scale).toBeCloseTo((W - 160) / 640);
    expect(view.panX).toBeCloseTo(-320 * view.scale);
  });

  test.each([
    ['one node never zooms beyond 2.5', [node('a', 0, 3, 4)], 2.5],
    ['a huge spread never zooms below 0.15', [node('a', 1, -1e6, 0), node('b', 1, 1e6, 0)], MIN_ZOOM],
    ['a custom margin', [node('a', 1, 0, 0), node('b', 1, 400, 0)], (W - 0) / 400],
  ])('%s', (label, nodes, scale) => {
    const margin = label === 'a custom margin' ? 0 : 80;
    expect(fitView(nodes, W, H, margin)!.scale).toBeCloseTo(Math.min(scale, 2.5));
  });
});
