import { forceCollide, forceManyBody, forceSimulation } from 'd3-force-3d';
import { flatCollide, flatManyBody, type ForceNode } from './layoutForces';

function seeded(seed: number) {
  return () => ((seed = (seed * 16807) % 2147483647) - 1) / 2147483646;
}

type Body = ForceNode & { index?: number };

// The velocities one application of a force gives nodes at rest.
function push(force: unknown, points: Array<[number, number]>, alpha = 1): Array<[number, number]> {
  const nodes: Body[] = points.map(([x, y]) => ({ x, y, vx: 0, vy: 0 }));
  const simulation = forceSimulation(nodes, 2).stop();
  // Adding the force initialises it with the nodes.
  simulation.force('f', force);
  (force as (alpha: number) => void)(alpha);
  return nodes.map((node) => [node.vx!, node.vy!]);
}

describe('the flat layout forces', () => {
  test('many-body repulsion matches the library on a crowded set', () => {
    const random = seeded(3);
    const points = Array.from(
      { length: 400 },
      () => [(random() - 0.5) * 300, (random() - 0.5) * 200] as [number, number],
    );
    const ours = push(flatManyBody(-60), points);
    const library = push(forceManyBody().strength(-60), points);
    let error = 0;
    let size = 0;
    ours.forEach(([vx, vy], i) => {
      error += Math.hypot(vx - library[i][0], vy - library[i][1]);
      size += Math.hypot(library[i][0], library[i][1]);
    });
    // Both approximate far cells by their centre; their trees differ, so the sums differ a little.
    expect(error / size).toBeLessThan(0.03);
  });

  const shapes: Array<[string, (random: () => number) => Array<[number, number]>]> = [
    [
      'scattered nodes',
      (random) => Array.from({ length: 300 }, () => [(random() - 0.5) * 300, (random() - 0.5) * 200]),
    ],
    // Coincident nodes draw random directions: the draws must come in the library's order.
    [
      'nodes piled on one spot among others',
      (random) =>
        Array.from({ length: 300 }, (_, i) =>
          i % 3 === 0 ? [12.5, -7] : [(random() - 0.5) * 300, (random() - 0.5) * 200],
        ),
    ],
    // Nodes sharing an x or a y line up with cell centres exactly.
    ['nodes on a line', () => Array.from({ length: 300 }, (_, i) => [i * 0.75 - 100, 3])],
    [
      'tight clusters far apart',
      (random) =>
        Array.from({ length: 300 }, (_, i) => [
          (i % 4) * 900 + (random() - 0.5) * 2,
          Math.floor((i % 8) / 4) * 700 + (random() - 0.5) * 0.01,
        ]),
    ],
    ['a single node', () => [[4.2, -1]]],
  ];

  test.each(shapes)('many-body repulsion of %s equals the library (theta 0.9)', (_label, shape) => {
    const points = shape(seeded(11));
    const ours = push(flatManyBody(-60), points, 0.7);
    const library = push(forceManyBody().strength(-60), points, 0.7);
    const scale = Math.max(1e-12, ...library.map(([vx, vy]) => Math.hypot(vx, vy)));
    ours.forEach(([vx, vy], i) => {
      expect(Math.abs(vx - library[i][0]) / scale).toBeLessThan(1e-9);
      expect(Math.abs(vy - library[i][1]) / scale).toBeLessThan(1e-9);
    });
  });

  test('nodes without a finite position neither stop the many-body force nor push the others', () => {
    const placed = (): Body[] => [
      { x: 0, y: 0, vx: 0, vy: 0 },
      { x: 5, y: 3, vx: 0, vy: 0 },
      { x: -4, y: 8, vx: 0, vy: 0 },
    ];
    const alone = placed();
    const mixed = [...placed(), { x: NaN, y: 1, vx: 0, vy: 0 }, { x: Infinity, y: 2, vx: 0, vy: 0 }];
    for (const nodes of [alone, mixed]) {
      const force = flatManyBody<Body>(-60);
      force.initialize(nodes, seeded(5));
      force(1);
    }
    expect(mixed.slice(0, 3)).toEqual(alone);
  });

  test.each<[string, Array<[number, number]>]>([
    [
      'two overlapping nodes',
      [
        [0, 0],
        [10, 5],
      ],
    ],
    [
      'a node between two others',
      [
        [0, 0],
        [15, 0],
        [-12, 3],
      ],
    ],
    [
      'nodes apart',
      [
        [0, 0],
        [30, 0],
      ],
    ],
  ])('collision of %s matches the library', (_label, points) => {
    const ours = push(flatCollide(11), points);
    const library = push(forceCollide(11), points);
    ours.forEach(([vx, vy], i) => {
      expect(vx).toBeCloseTo(library[i][0], 6);
      expect(vy).toBeCloseTo(library[i][1], 6);
    });
  });

  test('nodes on the same spot are pushed apart, not lost', () => {
    const [[ax, ay], [bx, by]] = push(flatCollide(11), [
      [5, 5],
      [5, 5],
    ]);
    expect(Number.isFinite(ax) && Number.isFinite(by)).toBe(true);
    expect(Math.hypot(ax - bx, ay - by)).toBeGreaterThan(0);
  });
});
