import { describe, expect, it } from 'vitest';
import { flowDiagramSvg, wrapFlowLabel } from './flowDiagramSvg';
import { buildFlowLayout, edgeLabelBox, handleAnchor, type FlowBox } from './flowLayout';

const parse = (svg: string | undefined) => new DOMParser().parseFromString(svg ?? '', 'image/svg+xml').documentElement;

describe('flowDiagramSvg', () => {
  it.each([['# only comments\n\n'], [''], [null]])('fails without nodes (%j)', (definition) => {
    expect(flowDiagramSvg(definition)).toEqual({ error: 'No nodes found in flow definition.' });
  });

  it('draws a single node in the margin of its drawing', () => {
    const svg = parse(flowDiagramSvg(`Only[${'x'.repeat(30)}]`).svg);
    // 30 characters: 220 wide; one wrapped line of 58 height from the layout.
    expect(svg.getAttribute('viewBox')).toBe('0 0 268 106');
    expect(svg.getAttribute('style')).toBe('max-width:268px;height:auto;display:block');
    expect(svg.getAttribute('data-flow-play-order')).toBe('["Only"]');
    const rect = svg.querySelector('[data-flow-node="Only"] rect')!;
    expect([rect.getAttribute('x'), rect.getAttribute('y'), rect.getAttribute('width')]).toEqual(['24', '24', '220']);
  });

  it('bends edges at the midpoint of their sides and dashes back edges', () => {
    const svg = parse(flowDiagramSvg('A --> B --> C --> D --> E\nE -->|again & again| A').svg);
    const paths = [...svg.querySelectorAll('path[data-flow-edge-target]')];
    expect(paths.map((path) => path.getAttribute('d'))).toEqual([
      'M 134 44 L 169 44 L 169 44 L 204 44',
      'M 314 44 L 349 44 L 349 44 L 384 44',
      'M 494 44 L 529 44 L 529 44 L 564 44',
      // Down at the turn of the snake, then the back edge from its left side to A's right one.
      'M 619 64 L 619 144 L 619 144 L 619 224',
      'M 564 244 L 349 244 L 349 44 L 134 44',
    ]);
    const back = paths[4];
    expect([back.getAttribute('stroke-dasharray'), back.getAttribute('stroke-opacity')]).toEqual(['5 4', '0.7']);
    expect([back.getAttribute('marker-end'), back.getAttribute('data-flow-edge-back')]).toEqual([
      'url(#flow-arrow-back)',
      'true',
    ]);
    expect(paths[0].hasAttribute('stroke-dasharray')).toBe(false);
    // The label box counts the escaped text: "&amp;" is five characters.
    const label = svg.querySelector('rect:not([data-flow-node-rect])')!;
    expect(label.getAttribute('width')).toBe(String(6 * 'again &amp; again'.length + 10));
    expect(svg.querySelector('text[font-size="11"]')!.textContent).toBe('again & again');
  });

  it('escapes labels and ids, and shows an empty label as no text', () => {
    const result = flowDiagramSvg('a[<img src=x onerror=alert(1)>] --> b[]');
    expect(result.svg).not.toContain('<img');
    const svg = parse(result.svg);
    const spans = [...svg.querySelectorAll('[data-flow-node="a"] tspan')].map((span) => span.textContent);
    expect(spans.join(' ')).toBe('<img src=x onerror=alert(1)>');
    expect(svg.querySelector('[data-flow-node="b"] tspan')!.textContent).toBe('');
  });
});

describe('edge labels', () => {
  const overlap = (a: FlowBox, b: FlowBox) =>
    a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  const box = (rect: Element): FlowBox => {
    const [x, y, width, height] = ['x', 'y', 'width', 'height'].map((name) => Number(rect.getAttribute(name)));
    return { x, y, width, height };
  };

  it.each([
    ['an edge and its back edge', 'build -->|ok| test\ntest -->|fail| build', 2],
    ['two back edges to one node', 'A -->|go| B -->|on| C\nB -->|retry| A\nC -->|again| A', 4],
    ['labels of different lengths both ways', 'x -->|a very long label| y\ny -->|no| x', 2],
    ['a fan out, which has room already', 'A -->|one| B\nA -->|two| C', 2],
  ])('%s: the labels stay apart, in the layout and in the export', (_, definition, count) => {
    const layout = buildFlowLayout(definition);
    const nodes = new Map(
      layout.nodes.map((node) => [node.id, { ...node.position, width: node.width, height: node.height }]),
    );
    const placed = layout.edges.map((edge) => {
      const [x1, y1] = handleAnchor(nodes.get(edge.source)!, edge.sourceHandle);
      const [x2, y2] = handleAnchor(nodes.get(edge.target)!, edge.targetHandle);
      const offset = edge.data.labelOffset!;
      return edgeLabelBox(edge.label!.length, (x1 + x2) / 2 + offset.x, (y1 + y2) / 2 + offset.y);
    });
    const svg = parse(flowDiagramSvg(definition).svg);
    const drawn = [...svg.querySelectorAll('rect:not([data-flow-node-rect])')].map(box);
    expect(drawn).toHaveLength(count);
    for (const boxes of [placed, drawn]) {
      boxes.forEach((a, i) =>
        boxes.slice(i + 1).forEach((b) => expect(overlap(a, b), JSON.stringify([a, b])).toBe(false)),
      );
    }
    // The export draws the layout's places, moved into its margin.
    const minX = Math.min(...layout.nodes.map((node) => node.position.x));
    const minY = Math.min(...layout.nodes.map((node) => node.position.y));
    expect(drawn).toEqual(placed.map((b) => ({ ...b, x: b.x + 24 - minX, y: b.y + 24 - minY })));
  });

  it('leaves a label without company at the midpoint of its edge', () => {
    const [edge] = buildFlowLayout('A -->|yes| B').edges;
    expect(edge.data.labelOffset).toEqual({ x: 0, y: 0 });
  });
});

describe('wrapFlowLabel', () => {
  it.each([
    ['', 188, ['']],
    ['one two three four five six', 81, ['one two', 'three four', 'five six']],
    ['supercalifragilistic word', 81, ['supercalifragilistic', 'word']],
    ['a', 0, ['a']],
  ])('%j in %d px', (label, width, lines) => expect(wrapFlowLabel(label, width)).toEqual(lines));
});
