import { describe, expect, it } from 'vitest';
import { flowDiagramSvg, wrapFlowLabel } from './flowDiagramSvg';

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

describe('wrapFlowLabel', () => {
  it.each([
    ['', 188, ['']],
    ['one two three four five six', 81, ['one two', 'three four', 'five six']],
    ['supercalifragilistic word', 81, ['supercalifragilistic', 'word']],
    ['a', 0, ['a']],
  ])('%j in %d px', (label, width, lines) => expect(wrapFlowLabel(label, width)).toEqual(lines));
});
