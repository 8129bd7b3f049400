// Fixed look of the document graph canvas and the theme colours it reads from the stylesheet.

export const GRAPH_STYLE = {
  ACCENT: 0x6c63ff,
  ACCENT_HEX: '#6c63ff',
  ORPHAN: 0x4b5563,
  GHOST_FILL: 0x4b3fa0,
  GHOST_BORDER: 0x7c6fcd,
  GHOST_HEX: '#7c6fcd',
  EDGE: 0x2d2d35,
  EDGE_HL: 0x6c63ff,
  DIM: 0.1,
  LABEL_ZOOM_LO: 1,
  LABEL_ZOOM_HI: 1.4,
} as const;

export interface GraphTheme {
  bg: number;
  edge: number;
  edgeHighlight: number;
  accent: number;
  orphan: number;
  ghostFill: number;
  ghostBorder: number;
  /** CSS colour texts: labels are drawn as text, not as shapes. */
  label: string;
  ghostLabel: string;
  /** Labels of lesser nodes (the file graph's files). */
  secondaryLabel: string;
  selectedRing: number;
}

const DEFAULT_BG = 0x0a0a0b;
const DEFAULT_LABEL = '#e5e5e5';
const DEFAULT_GHOST_LABEL = '#8878cc';
const DEFAULT_SECONDARY_LABEL = '#a1a1aa';
const DEFAULT_SELECTED_RING = 0xffffff;

/** A CSS colour text as a 24-bit RGB number; anything unreadable gives the fallback. */
export function parseCssColor(text: string | null | undefined, fallback: number): number {
  const value = (text ?? '').trim();
  if (value === '') return fallback;
  if (value.startsWith('#')) {
    let hex = value.slice(1);
    if (hex.length === 3) hex = hex.replace(/./g, (digit) => digit + digit);
    else hex = hex.slice(0, 6);
    if (!/^[0-9a-f]+$/i.test(hex)) return fallback;
    const number = Number.parseInt(hex, 16);
    return Number.isNaN(number) ? fallback : number;
  }
  const lower = value.toLowerCase();
  const open = lower.includes('rgba(')
    ? lower.indexOf('rgba(') + 5
    : lower.includes('rgb(')
      ? lower.indexOf('rgb(') + 4
      : -1;
  if (open < 0) return fallback;
  const parts = lower.slice(open).split(',');
  if (parts.length < 3) return fallback;
  const [r, g, b] = parts.slice(0, 3).map((part) => Number.parseInt(part.trim(), 10));
  if (![r, g, b].every(Number.isFinite)) return fallback;
  return r * 65536 + g * 256 + b;
}

export function readGraphTheme(): GraphTheme {
  const style =
    typeof window === 'undefined' || typeof document === 'undefined'
      ? null
      : window.getComputedStyle(document.documentElement);
  const variable = (name: string) => style?.getPropertyValue(name) ?? '';
  const text = (name: string, fallback: string) => variable(name).trim() || fallback;
  return {
    bg: parseCssColor(variable('--bg-base'), DEFAULT_BG),
    edge: parseCssColor(variable('--border-strong'), GRAPH_STYLE.EDGE),
    edgeHighlight: parseCssColor(variable('--accent'), GRAPH_STYLE.EDGE_HL),
    accent: parseCssColor(variable('--accent'), GRAPH_STYLE.ACCENT),
    orphan: parseCssColor(variable('--status-not-started'), GRAPH_STYLE.ORPHAN),
    ghostFill: GRAPH_STYLE.GHOST_FILL,
    ghostBorder: GRAPH_STYLE.GHOST_BORDER,
    label: text('--text-primary', DEFAULT_LABEL),
    ghostLabel: text('--text-muted', DEFAULT_GHOST_LABEL),
    secondaryLabel: text('--text-secondary', DEFAULT_SECONDARY_LABEL),
    selectedRing: parseCssColor(variable('--text-primary'), DEFAULT_SELECTED_RING),
  };
}

export function nodeRadius(linkCount: number, ghost?: boolean): number {
  if (ghost) return 6;
  return Math.min(5 + 2.5 * linkCount, 20);
}

export function hitRadius(linkCount: number, ghost?: boolean): number {
  return Math.max(nodeRadius(linkCount, ghost) + 4, 12);
}

/** Labels stay hidden when zoomed out and fade in between the two label zooms. */
export function labelAlpha(scale: number): number {
  const { LABEL_ZOOM_LO: lo, LABEL_ZOOM_HI: hi } = GRAPH_STYLE;
  if (scale <= lo) return 0;
  if (scale >= hi) return 1;
  return (scale - lo) / (hi - lo);
}
