import { describe, expect, it } from 'vitest';
import { buildFlowLayout, normalizeFlowId } from './flowLayout';

const at = (layout: ReturnType<typeof buildFlowLayout>, id: string) => layout.nodes.find((node) => node.id === id)!;

describe('buildFlowLayout', () => {
  it('lays a chain out in one row with handles from right to left', () => {
    const layout = buildFlowLayout('A --> B --> C');
    const pitch = 110 + 70;
    expect(layout.nodes.map((node) => [node.id, node.position])).toEqual([
      ['A', { x: 0, y: 0 }],
      ['B', { x: pitch, y: 0 }],
      ['C', { x: 2 * pitch, y: 0 }],
    ]);
    expect(layout.edges.map((edge) => [edge.id, edge.sourceHandle, edge.targetHandle])).toEqual([
      ['e0-A-B', 'right', 'left'],
      ['e1-B-C', 'right', 'left'],
    ]);
    expect(layout.playOrder).toEqual(['A', 'B', 'C']);
    expect(at(layout, 'A')).toMatchObject({ type: 'processFlowNode', width: 110, height: 40 });
  });

  it('stacks the nodes of one rank around the rank’s base', () => {
    const layout = buildFlowLayout('A --> B\nA --> C');
    expect(at(layout, 'B').position.y).toBe(-55);
    expect(at(layout, 'C').position.y).toBe(55);
    expect(at(layout, 'B').position.x).toBe(at(layout, 'C').position.x);
  });

  it('marks the edge that closes a cycle as a back edge', () => {
    const layout = buildFlowLayout('A --> B\nB --> A');
    expect(layout.edges.map((edge) => [edge.source, edge.target, edge.className, edge.data.isBackEdge])).toEqual([
      ['A', 'B', 'flow-edge', false],
      ['B', 'A', 'flow-edge flow-edge--back', true],
    ]);
    expect(at(layout, 'A').position.x).toBe(0);
    expect(at(layout, 'B').position.x).toBe(180);
  });

  it('turns a long chain back under itself', () => {
    const layout = buildFlowLayout('A --> B --> C --> D --> E --> F');
    expect(layout.nodes.map((node) => [node.id, node.position.x / 180, node.position.y])).toEqual([
      ['A', 0, 0],
      ['B', 1, 0],
      ['C', 2, 0],
      ['D', 3, 0],
      ['E', 3, 200],
      ['F', 2, 200],
    ]);
    // Straight down at the turn, then leftwards.
    expect(layout.edges[3]).toMatchObject({ source: 'D', target: 'E', sourceHandle: 'bottom', targetHandle: 'top' });
    expect(layout.edges[4]).toMatchObject({ source: 'E', target: 'F', sourceHandle: 'left', targetHandle: 'right' });
  });

  it('keeps the first label of an id and sizes nodes by their label', () => {
    const layout = buildFlowLayout(`start[Begin here] --> end\nstart[Other]\n${'x'.repeat(40)}`);
    expect(at(layout, 'start').data.label).toBe('Begin here');
    expect(at(layout, 'x'.repeat(40))).toMatchObject({ width: 220, height: 58 });
    // The widest node sets the column pitch.
    expect(at(layout, 'end').position.x).toBe(290);
  });

  it('reads arrow labels, drops duplicate edges and skips gaps in a chain', () => {
    const layout = buildFlowLayout('# a comment\n\nA -->|yes| B\nA --> B\nB --> --> C\nC --> D');
    expect(layout.edges.map((edge) => [edge.id, edge.label])).toEqual([
      ['e0-A-B', 'yes'],
      ['e1-C-D', undefined],
    ]);
    expect(layout.nodes.map((node) => node.id)).toEqual(['A', 'B', 'C', 'D']);
  });

  it('ranks nodes the walk from the roots cannot reach after the others', () => {
    const layout = buildFlowLayout('A --> B\nX --> Y\nY --> X');
    // X and Y form a cycle with no way in: they follow in label order.
    expect(layout.playOrder).toEqual(['A', 'B', 'X', 'Y']);
    expect(at(layout, 'X').position.x).toBe(2 * 180);
    expect(at(layout, 'Y').position.x).toBe(3 * 180);
  });

  it('fails on a definition without nodes', () => {
    expect(() => buildFlowLayout('# only a comment\n\n')).toThrow('No nodes found in flow definition.');
  });
});

describe('normalizeFlowId', () => {
  it.each([
    ['Build step!', 'Build-step'],
    ['Test (unit)', 'Test-unit'],
    ['  a  b  ', 'a-b'],
    ['!!!', 'node'],
  ])('%s gives %s', (text, id) => expect(normalizeFlowId(text)).toBe(id));
});
