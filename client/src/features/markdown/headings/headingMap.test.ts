import { afterEach, describe, expect, test, vi } from 'vitest';
import { buildHeadingMap, buildHeadingTree, HeadingMapBuild } from './headingMap';
import { extractHeadings } from './headings';

const CASES: Array<[string, string, string[], Array<[string, number]>]> = [
  ['no headings', 'text', [], []],
  [
    'h1, h3, h2 nest both under the h1',
    '# A\n### B\n## C',
    ['a'],
    [
      ['a', 0],
      ['b', 1],
      ['c', 1],
    ],
  ],
  [
    'siblings and a new root',
    '# A\n## B\n### C\n## D\n# E',
    ['a', 'b'],
    [
      ['a', 0],
      ['b', 1],
      ['c', 2],
      ['d', 1],
      ['e', 0],
    ],
  ],
  [
    'a deeper first heading stays at the root',
    '### A\n# B\n## C',
    ['b'],
    [
      ['a', 0],
      ['b', 0],
      ['c', 1],
    ],
  ],
];

describe('heading map', () => {
  afterEach(() => vi.restoreAllMocks());

  test.each(CASES)('%s: the tree, its branches and its open rows', (_name, markdown, branches, rows) => {
    const headings = extractHeadings(markdown);
    const map = buildHeadingMap(headings);
    expect(map.tree).toEqual(buildHeadingTree(headings));
    expect([...map.branches].sort()).toEqual(branches);
    expect(map.openRows.map((row) => [row.node.id, row.depth])).toEqual(rows);
    // Each row is the tree's own node, so that a row's branch is the one the map opens and folds.
    const nodes = new Set<unknown>();
    const walk = (list: typeof map.tree) => list.forEach((node) => (nodes.add(node), walk(node.children)));
    walk(map.tree);
    expect(map.openRows.every((row) => nodes.has(row.node))).toBe(true);
  });

  test('made piece by piece up to each deadline, it is the map made at once', () => {
    const markdown = Array.from({ length: 3000 }, (_, i) => `${'#'.repeat(1 + (i % 4))} H ${i}`).join('\n');
    const headings = extractHeadings(markdown);
    let clock = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => (clock += 1));
    const build = new HeadingMapBuild(headings);
    let pieces = 0;
    while (!build.advance(clock + 1)) pieces += 1;
    expect(pieces).toBeGreaterThan(1);
    expect(build.map).toEqual(buildHeadingMap(headings));
  });
});
