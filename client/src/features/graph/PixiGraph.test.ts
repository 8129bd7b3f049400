import { fireEvent } from '@testing-library/react';
import type { GraphNode } from './docGraph';
import { GRAPH_STYLE, readGraphTheme } from './graphStyle';
import { PixiGraph } from './PixiGraph';

// Stand-ins for the few PixiJS objects the canvas uses; WebGL is not available here.
vi.mock('@pixi/unsafe-eval', () => ({}));
vi.mock('pixi.js', () => {
  const point = () => ({ set: vi.fn() });
  class Container {
    children: unknown[] = [];
    position = point();
    scale = point();
    alpha = 1;
    visible = true;
    addChild(...children: unknown[]) {
      this.children.push(...children);
    }
    removeChildren() {
      return this.children.splice(0);
    }
    destroy() {}
  }
  class Graphics extends Container {
    calls: string[] = [];
    clear() {
      this.calls = [];
      return this;
    }
    lineStyle(_width: number, _colour?: number, alpha?: number) {
      if (alpha !== undefined) this.calls.push(`alpha ${alpha}`);
      return this;
    }
    beginFill() {
      return this;
    }
    endFill() {
      return this;
    }
    drawCircle(_x: number, _y: number, r: number) {
      this.calls.push(`circle ${r}`);
      return this;
    }
    drawRoundedRect(_x: number, _y: number, w: number) {
      this.calls.push(`square ${w}`);
      return this;
    }
    moveTo() {
      this.calls.push('edge');
      return this;
    }
    lineTo() {
      return this;
    }
  }
  class Text extends Container {
    anchor = point();
    resolution = 1;
    constructor(
      public text: string,
      public style: Record<string, unknown>,
    ) {
      super();
    }
  }
  class Buffer {
    constructor(public data: Float32Array | Uint32Array) {}
    update() {}
  }
  class Geometry {
    addAttribute() {
      return this;
    }
    addIndex() {
      return this;
    }
    destroy() {}
  }
  class Shader {
    uniforms: Record<string, unknown> = {};
    static from(_vertex: string, _fragment: string, uniforms: Record<string, unknown>) {
      const shader = new Shader();
      shader.uniforms = { ...uniforms };
      return shader;
    }
  }
  class Mesh extends Container {
    constructor(
      public geometry: Geometry | null,
      public shader: Shader,
    ) {
      super();
    }
    // As PixiJS does: a destroyed mesh lets go of its geometry.
    destroy() {
      this.geometry = null;
    }
  }
  class RenderTexture {
    baseTexture: Record<string, unknown> = {};
    constructor(
      public width: number,
      public height: number,
    ) {}
    static create({ width, height }: { width: number; height: number }) {
      return new RenderTexture(width, height);
    }
    destroy() {}
  }
  class Renderer {
    view = document.createElement('canvas');
    background = { color: 0 };
    resolution = 1;
    multisample = 4;
    render = vi.fn();
    resize = vi.fn();
    destroy = vi.fn();
  }
  return {
    Buffer,
    Container,
    Geometry,
    Graphics,
    Mesh,
    RenderTexture,
    Renderer,
    SCALE_MODES: { NEAREST: 0 },
    Shader,
    Text,
  };
});

// jsdom has no pointer events; mouse events carry the coordinates the canvas reads.
beforeAll(() => {
  if (typeof window.PointerEvent !== 'undefined') return;
  class TestPointerEvent extends MouseEvent {
    pointerId: number;
    constructor(type: string, init: PointerEventInit = {}) {
      super(type, init);
      this.pointerId = init.pointerId ?? 1;
    }
  }
  vi.stubGlobal('PointerEvent', TestPointerEvent);
});
afterAll(() => vi.unstubAllGlobals());

const W = 400;
const H = 300;

function graph(): { canvas: PixiGraph; element: HTMLCanvasElement; clicks: Array<string | null>; pins: unknown[][] } {
  const container = document.createElement('div');
  document.body.append(container);
  const clicks: Array<string | null> = [];
  const pins: unknown[][] = [];
  const canvas = new PixiGraph(container, W, H, (node) => clicks.push(node?.id ?? null), readGraphTheme());
  canvas.onPinNode = (...args) => pins.push(args);
  const nodes: GraphNode[] = [
    { id: 'a.md', label: 'a.md', dir: '.', linkCount: 1 },
    { id: 'b.md', label: 'b.md', dir: '.', linkCount: 1 },
  ];
  canvas.setGraph(nodes, [{ source: 'a.md', target: 'b.md' }]);
  canvas.updatePositions(new Float32Array([0, 0, 100, 0]));
  const element = container.querySelector('canvas')!;
  element.getBoundingClientRect = () => ({ left: 0, top: 0, width: W, height: H }) as DOMRect;
  return { canvas, element, clicks, pins };
}

// Screen points: the world origin sits at the canvas centre at first.
const ON_A = { clientX: 200, clientY: 150 };
const EMPTY = { clientX: 20, clientY: 20 };

type Step = ['down' | 'move' | 'up', { clientX: number; clientY: number }];

describe('PixiGraph pointer input', () => {
  afterEach(() => document.body.replaceChildren());

  test.each<[string, Step[], Array<string | null>, number]>([
    [
      'a press and release on a node is a click on it',
      [
        ['down', ON_A],
        ['up', ON_A],
      ],
      ['a.md'],
      0,
    ],
    [
      'a move of 3 px or less is still a click',
      [
        ['down', ON_A],
        ['move', { clientX: 203, clientY: 150 }],
        ['up', ON_A],
      ],
      ['a.md'],
      0,
    ],
    [
      'a drag of more than 3 px pins the node instead',
      [
        ['down', ON_A],
        ['move', { clientX: 210, clientY: 160 }],
        ['up', { clientX: 210, clientY: 160 }],
      ],
      [],
      2,
    ],
    [
      'a click on empty space is a click on nothing',
      [
        ['down', EMPTY],
        ['up', EMPTY],
      ],
      [null],
      0,
    ],
    [
      'a pan is no click',
      [
        ['down', EMPTY],
        ['move', { clientX: 60, clientY: 20 }],
        ['up', { clientX: 60, clientY: 20 }],
      ],
      [],
      0,
    ],
    ['a release without a press is a click on nothing', [['up', ON_A]], [null], 0],
  ])('%s', (_label, steps, clicks, pinCalls) => {
    const view = graph();
    const events = { down: fireEvent.pointerDown, move: fireEvent.pointerMove, up: fireEvent.pointerUp };
    for (const [kind, at] of steps) events[kind](view.element, { ...at, button: 0, pointerId: 1 });
    expect(view.clicks).toEqual(clicks);
    expect(view.pins).toHaveLength(pinCalls);
  });

  test('dragging places the node under the pointer and releases it on button up', () => {
    const view = graph();
    fireEvent.pointerDown(view.element, { ...ON_A, button: 0 });
    fireEvent.pointerMove(view.element, { clientX: 220, clientY: 140, button: 0 });
    fireEvent.pointerUp(view.element, { clientX: 220, clientY: 140, button: 0 });
    expect(view.pins).toEqual([
      ['a.md', 20, -10],
      ['a.md', null, null],
    ]);
    expect([view.canvas.nodes[0].x, view.canvas.nodes[0].y]).toEqual([20, -10]);
  });

  test('panning moves the world by the pointer movement', () => {
    const view = graph();
    fireEvent.pointerDown(view.element, { ...EMPTY, button: 0 });
    fireEvent.pointerMove(view.element, { clientX: 50, clientY: 5, button: 0 });
    expect([view.canvas.panX, view.canvas.panY]).toEqual([30, -15]);
  });

  test('hovering a node sets the pointer cursor; leaving clears the hover', () => {
    const view = graph();
    fireEvent.pointerMove(view.element, ON_A);
    expect(view.canvas.hoveredId).toBe('a.md');
    expect(view.element.style.cursor).toBe('pointer');
    fireEvent.pointerMove(view.element, EMPTY);
    expect(view.element.style.cursor).toBe('default');
    fireEvent.pointerMove(view.element, ON_A);
    fireEvent.pointerLeave(view.element);
    expect(view.canvas.hoveredId).toBeNull();
  });

  test('the wheel zooms about the pointer and keeps within the limits', () => {
    const view = graph();
    for (let i = 0; i < 60; i += 1) fireEvent.wheel(view.element, { deltaY: -1, clientX: 300, clientY: 150 });
    expect(view.canvas.scale).toBe(10);
    // The world point under the pointer (100, 0) stays there.
    expect(view.canvas.panX + 10 * 100).toBeCloseTo(100);
    for (let i = 0; i < 80; i += 1) fireEvent.wheel(view.element, { deltaY: 1, clientX: 300, clientY: 150 });
    expect(view.canvas.scale).toBe(0.15);
  });

  test('zoomToFit frames the nodes; a node with 6 links is drawn with radius 20', () => {
    const view = graph();
    view.canvas.zoomToFit();
    expect(view.canvas.scale).toBeCloseTo(Math.min((W - 160) / 100, (H - 160) / 1, 2.5));
    view.canvas.setGraph([{ id: 'hub.md', label: 'hub.md', dir: '.', linkCount: 6, x: 0, y: 0 }], []);
    view.canvas._draw();
    const batch = (view.canvas as unknown as { nodeBatch: { radii: Float32Array } }).nodeBatch;
    expect([...batch.radii]).toEqual([20]);
  });
});

describe('PixiGraph hit testing', () => {
  afterEach(() => document.body.replaceChildren());

  // a: an orphan (hit radius 12); b: 6 links, drawn after a (24); c: one link (12); g: a ghost (12).
  const NODES: GraphNode[] = [
    { id: 'a', label: 'a', dir: '.', linkCount: 0 },
    { id: 'b', label: 'b', dir: '.', linkCount: 6 },
    { id: 'c', label: 'c', dir: '.', linkCount: 1 },
    { id: 'g', label: 'g', dir: '.', linkCount: 1, ghost: true },
  ];
  const POSITIONS = new Float32Array([0, 0, 30, 0, 100, 50, -60, -40]);

  test.each<[number, number, number, string | null]>([
    [1, 200, 150, 'a'],
    [1, 188, 150, 'a'],
    [1, 187, 150, null],
    [1, 215, 150, 'b'],
    [2, 226, 150, 'b'],
    [2, 400, 250, 'c'],
    [2, 80, 70, 'g'],
    [0.5, 194, 150, 'a'],
    [0.5, 215, 150, 'b'],
    [0.5, 256, 150, null],
  ])('at zoom %s the pointer at (%s, %s) is over %s', (scale, clientX, clientY, expected) => {
    const container = document.createElement('div');
    document.body.append(container);
    const canvas = new PixiGraph(container, W, H, () => {}, readGraphTheme());
    canvas.setGraph(
      NODES.map((node) => ({ ...node })),
      [{ source: 'a', target: 'b' }],
    );
    canvas.updatePositions(POSITIONS);
    canvas._draw();
    canvas.scale = scale;
    const element = container.querySelector('canvas')!;
    element.getBoundingClientRect = () => ({ left: 0, top: 0, width: W, height: H }) as DOMRect;
    fireEvent.pointerMove(element, { clientX, clientY });
    expect(canvas.hoveredId).toBe(expected);
  });
});

describe('PixiGraph variants', () => {
  afterEach(() => document.body.replaceChildren());

  type Inner = {
    nodeBatch: { radii: Float32Array; colours: Float32Array };
    decorations: { calls: string[] };
    litEdges: { calls: string[] };
  };

  test('square nodes leave the disc batch for rounded squares; colours and edge opacity come from the variant', () => {
    const container = document.createElement('div');
    document.body.append(container);
    const canvas = new PixiGraph(container, W, H, () => {}, readGraphTheme());
    canvas.setGraph(
      [
        { id: 'doc.md', label: 'doc.md', dir: '', linkCount: 1 },
        { id: 'F-1', label: 'F-1', dir: '', linkCount: 1 },
      ],
      [{ source: 'doc.md', target: 'F-1' }],
    );
    canvas.updatePositions(new Float32Array([0, 0, 50, 0]));
    canvas.setVariant({
      nodeColour: (node) => (node.id === 'F-1' ? 0xff0000 : 0x0000ff),
      isSquare: (node) => node.id.endsWith('.md'),
      edgeAlpha: () => 0.03,
    });
    canvas._draw();
    const inner = canvas as unknown as Inner;
    expect([...inner.nodeBatch.radii]).toEqual([0, 7.5]);
    expect([...inner.nodeBatch.colours.subarray(4, 7)]).toEqual([1, 0, 0]);
    expect(inner.decorations.calls).toEqual(['square 15']);
    expect(inner.litEdges.calls).toEqual(['alpha 0.03', 'edge']);
    // The same pointer positions hit the same nodes as without a variant.
    const element = container.querySelector('canvas')!;
    element.getBoundingClientRect = () => ({ left: 0, top: 0, width: W, height: H }) as DOMRect;
    fireEvent.pointerMove(element, { clientX: 250, clientY: 150 });
    expect(canvas.hoveredId).toBe('F-1');
    fireEvent.pointerMove(element, { clientX: 205, clientY: 150 });
    expect(canvas.hoveredId).toBe('doc.md');
  });
});

describe('PixiGraph hover', () => {
  afterEach(() => document.body.replaceChildren());

  // b links to a and c links to b: hovering one lights it and the nodes it is joined to either way.
  test.each<[string, number[]]>([
    ['a', [1, 1, GRAPH_STYLE.DIM, GRAPH_STYLE.DIM]],
    ['b', [1, 1, 1, GRAPH_STYLE.DIM]],
    ['c', [GRAPH_STYLE.DIM, 1, 1, GRAPH_STYLE.DIM]],
    ['d', [GRAPH_STYLE.DIM, GRAPH_STYLE.DIM, GRAPH_STYLE.DIM, 1]],
  ])('hovering %s dims the nodes it is not joined to', (hovered, opacities) => {
    const container = document.createElement('div');
    document.body.append(container);
    const canvas = new PixiGraph(container, W, H, () => {}, readGraphTheme());
    canvas.setGraph(
      ['a', 'b', 'c', 'd'].map((id) => ({ id, label: id, dir: '.', linkCount: id === 'd' ? 0 : 1 })),
      [
        { source: 'b', target: 'a' },
        { source: 'c', target: 'b' },
      ],
    );
    canvas.updatePositions(new Float32Array([0, 0, 40, 0, 80, 0, 120, 0]));
    canvas.setHovered(hovered);
    canvas._draw();
    const { colours } = (canvas as unknown as { nodeBatch: { colours: Float32Array } }).nodeBatch;
    expect([0, 1, 2, 3].map((i) => colours[4 * i + 3])).toEqual(opacities.map((value) => Math.fround(value)));
  });
});

describe('PixiGraph frames while panning', () => {
  afterEach(() => document.body.replaceChildren());

  type Inner = { present(): void; stage: unknown; renderer: { render: ReturnType<typeof vi.fn> } };
  type Action = 'pan 10' | 'pan 150' | 'positions' | 'hover' | 'zoom' | 'frame';
  // What each frame drew: the whole stage, the stage into the kept picture (then shown), or only
  // the kept picture moved.
  type Drawn = 'stage' | 'picture' | 'moved';

  test.each<[string, Action[], Drawn[]]>([
    [
      'a pan draws the picture once, then moves it',
      ['frame', 'pan 10', 'pan 10', 'pan 10'],
      ['stage', 'picture', 'moved', 'moved'],
    ],
    [
      'a pan beyond the margin draws the picture again',
      ['frame', 'pan 10', 'pan 150', 'pan 10'],
      ['stage', 'picture', 'picture', 'moved'],
    ],
    [
      'new positions are drawn, never the kept picture',
      ['frame', 'pan 10', 'positions', 'pan 10', 'pan 10'],
      ['stage', 'picture', 'stage', 'picture', 'moved'],
    ],
    [
      'a hover is drawn on the stage, and so is its end when the pan leaves the node',
      ['frame', 'pan 10', 'hover', 'pan 10', 'pan 10'],
      ['stage', 'picture', 'stage', 'stage', 'picture'],
    ],
    ['a zoom is drawn on the stage', ['frame', 'pan 10', 'zoom', 'pan 10'], ['stage', 'picture', 'stage', 'picture']],
    ['a frame without a pan is drawn on the stage', ['frame', 'frame'], ['stage', 'stage']],
  ])('%s', (_label, actions, drawn) => {
    const view = graph();
    const inner = view.canvas as unknown as Inner;
    const render = inner.renderer.render;
    let pointerX = EMPTY.clientX;
    fireEvent.pointerDown(view.element, { ...EMPTY, button: 0 });
    const seen: Drawn[] = [];
    for (const action of actions) {
      if (action.startsWith('pan')) {
        pointerX += Number(action.split(' ')[1]);
        fireEvent.pointerMove(view.element, { clientX: pointerX, clientY: EMPTY.clientY, button: 0 });
        // The pan's pointer stays off the nodes.
        expect(view.canvas.hoveredId).toBeNull();
      } else if (action === 'positions') view.canvas.updatePositions(new Float32Array([5, 0, 100, 0]));
      else if (action === 'hover') view.canvas.setHovered('a.md');
      else if (action === 'zoom') view.canvas.scale *= 1.1;
      render.mockClear();
      inner.present();
      const calls = render.mock.calls;
      if (calls[0]?.[1]?.renderTexture) {
        expect(calls).toHaveLength(2);
        seen.push('picture');
      } else {
        expect(calls).toHaveLength(1);
        seen.push(calls[0][0] === inner.stage ? 'stage' : 'moved');
      }
    }
    expect(seen).toEqual(drawn);
  });
});

describe('PixiGraph frames while the layout streams positions', () => {
  afterEach(() => document.body.replaceChildren());

  type Inner = { loop(time: number): void; stage: unknown; renderer: { render: ReturnType<typeof vi.fn> } };
  type Step = ['positions' | 'pan' | 'hover' | 'none', number];

  // Each step changes something, then runs the frame at that time; the answer is what the frames
  // drew: the stage, the kept picture moved, or nothing.
  test.each<[string, Step[], string[]]>([
    [
      'fast frames draw every new position',
      [
        ['positions', 0],
        ['none', 16],
        ['positions', 32],
        ['positions', 48],
      ],
      ['stage', '-', 'stage', 'stage'],
    ],
    [
      'after a slow frame, new positions wait as long as it took',
      [
        ['positions', 0],
        ['none', 200],
        ['positions', 300],
        ['none', 399],
        ['none', 400],
      ],
      ['stage', '-', '-', '-', 'stage'],
    ],
    [
      'a hover is drawn at once, with the positions',
      [
        ['positions', 0],
        ['none', 200],
        ['positions', 300],
        ['hover', 310],
      ],
      ['stage', '-', '-', 'stage'],
    ],
    [
      'a pan while positions wait moves the picture of the last ones',
      [
        ['positions', 0],
        ['none', 200],
        ['positions', 300],
        ['pan', 310],
        ['none', 400],
        ['none', 600],
        ['positions', 650],
        ['pan', 660],
        ['none', 800],
      ],
      ['stage', '-', '-', '-', 'picture', '-', '-', 'moved', 'stage'],
    ],
  ])('%s', (_label, steps, drawn) => {
    const view = graph();
    const inner = view.canvas as unknown as Inner;
    inner.loop(-100);
    const render = inner.renderer.render;
    let pointerX = EMPTY.clientX;
    let x = 100;
    fireEvent.pointerDown(view.element, { ...EMPTY, button: 0 });
    const seen: string[] = [];
    for (const [change, time] of steps) {
      if (change === 'positions') view.canvas.updatePositions(new Float32Array([0, 0, (x += 1), 0]));
      else if (change === 'hover') view.canvas.setHovered('a.md');
      else if (change === 'pan') {
        pointerX += 10;
        fireEvent.pointerMove(view.element, { clientX: pointerX, clientY: EMPTY.clientY, button: 0 });
      }
      render.mockClear();
      inner.loop(time);
      const calls = render.mock.calls;
      if (calls.length === 0) seen.push('-');
      else if (calls[0][1]?.renderTexture) seen.push('picture');
      else seen.push(calls[0][0] === inner.stage ? 'stage' : 'moved');
    }
    expect(seen).toEqual(drawn);
  });
});
