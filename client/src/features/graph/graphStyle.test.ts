import { GRAPH_STYLE, hitRadius, labelAlpha, nodeRadius, parseCssColor, readGraphTheme } from './graphStyle';

const FALLBACK = 0x123456;

test.each([
  ['', FALLBACK],
  ['   ', FALLBACK],
  ['#fff', 0xffffff],
  ['  #7dd3fc  ', 0x7dd3fc],
  ['#6c63ff80', 0x6c63ff],
  ['#0a0', 0x00aa00],
  ['#zzzzzz', FALLBACK],
  ['#', FALLBACK],
  ['rgb(1, 2, 3)', 0x010203],
  ['RGBA(148, 163, 184, .28)', 148 * 65536 + 163 * 256 + 184],
  ['rgb(12,23,40)', 0x0c1728],
  ['rgb(1, 2)', FALLBACK],
  ['rgb(a, b, c)', FALLBACK],
  ['hsl(0, 0%, 0%)', FALLBACK],
  ['red', FALLBACK],
])('parseCssColor(%j) is %i', (text, expected) => {
  expect(parseCssColor(text, FALLBACK)).toBe(expected);
});

test.each([
  // linkCount, ghost, node radius, hit radius
  [0, false, 5, 12],
  [1, false, 7.5, 12],
  [2, false, 10, 14],
  [6, false, 20, 24],
  [40, false, 20, 24],
  [9, true, 6, 12],
])('a node with %i links (ghost %s) has radius %d and hit radius %d', (links, ghost, radius, hit) => {
  expect(nodeRadius(links, ghost)).toBe(radius);
  expect(hitRadius(links, ghost)).toBe(hit);
});

test.each([
  [0.5, 0],
  [1, 0],
  [1.2, 0.5],
  [1.4, 1],
  [3, 1],
])('labelAlpha(%d) is %d', (scale, alpha) => {
  expect(labelAlpha(scale)).toBeCloseTo(alpha);
});

describe('readGraphTheme', () => {
  afterEach(() => document.documentElement.removeAttribute('style'));

  test('reads the theme variables of the root element', () => {
    const root = document.documentElement.style;
    root.setProperty('--bg-base', '#07111f');
    root.setProperty('--border-strong', 'rgba(148, 163, 184, .28)');
    root.setProperty('--accent', '#7dd3fc');
    root.setProperty('--status-not-started', '#64748b');
    root.setProperty('--text-primary', ' #f8fbff ');
    root.setProperty('--text-muted', '#7d91b2');
    expect(readGraphTheme()).toEqual({
      bg: 0x07111f,
      edge: 0x94a3b8,
      edgeHighlight: 0x7dd3fc,
      accent: 0x7dd3fc,
      orphan: 0x64748b,
      ghostFill: GRAPH_STYLE.GHOST_FILL,
      ghostBorder: GRAPH_STYLE.GHOST_BORDER,
      label: '#f8fbff',
      ghostLabel: '#7d91b2',
      secondaryLabel: '#a1a1aa',
      selectedRing: 0xf8fbff,
    });
  });

  test('without the variables every colour takes its fallback', () => {
    expect(readGraphTheme()).toEqual({
      bg: 0x0a0a0b,
      edge: GRAPH_STYLE.EDGE,
      edgeHighlight: GRAPH_STYLE.EDGE_HL,
      accent: GRAPH_STYLE.ACCENT,
      orphan: GRAPH_STYLE.ORPHAN,
      ghostFill: GRAPH_STYLE.GHOST_FILL,
      ghostBorder: GRAPH_STYLE.GHOST_BORDER,
      label: '#e5e5e5',
      ghostLabel: '#8878cc',
      secondaryLabel: '#a1a1aa',
      selectedRing: 0xffffff,
    });
  });
});
