// The active theme's colours, frozen into the exported page as CSS custom properties.

export interface ExportTheme {
  colorScheme: 'dark' | 'light';
  variables: Record<string, string>;
}

export const DEFAULT_EXPORT_THEME: Readonly<Record<string, string>> = {
  '--bg-base': '#07111f',
  '--bg-surface': 'rgba(12, 23, 40, 0.8)',
  '--bg-surface-strong': '#0f1b31',
  '--bg-elevated': 'rgba(18, 31, 53, 0.94)',
  '--bg-soft': 'rgba(148, 163, 184, 0.08)',
  '--text-primary': '#f8fbff',
  '--text-secondary': '#c2d2eb',
  '--text-muted': '#7d91b2',
  '--border': 'rgba(148, 163, 184, 0.18)',
  '--border-strong': 'rgba(148, 163, 184, 0.28)',
  '--accent': '#7dd3fc',
  '--code-bg': '#0d1729',
  '--code-copy-bg': 'rgba(148, 163, 184, 0.1)',
  '--code-copy-border': 'rgba(148, 163, 184, 0.14)',
  '--markdown-link': '#7dd3fc',
  '--markdown-code': '#e2e8f0',
  '--overlay-strong': 'rgba(4, 10, 19, 0.84)',
  '--shadow-sm': '0 10px 30px rgba(15, 23, 42, 0.08)',
  '--shadow-lg': '0 28px 80px rgba(15, 23, 42, 0.2)',
  '--radius-pill': '999px',
  '--hljs-title': '#7dd3fc',
  '--hljs-string': '#86efac',
  '--hljs-number': '#fca5a5',
  '--hljs-keyword': '#f0abfc',
  '--hljs-comment': '#94a3b8',
  '--ambient-gradient': 'linear-gradient(180deg, #07111f 0%, #0a1325 100%)',
  '--font-body': '-apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif',
  '--font-display': '"Syne", sans-serif',
  '--font-mono': '"JetBrains Mono", monospace',
};

export function normalizeExportTheme({
  colorScheme,
  variables = {},
}: { colorScheme?: unknown; variables?: Record<string, string> } = {}): ExportTheme {
  return {
    colorScheme: colorScheme === 'dark' ? 'dark' : 'light',
    // The defaults' order first, a given value winning even when empty; other names after them.
    variables: { ...DEFAULT_EXPORT_THEME, ...variables },
  };
}

export function captureExportTheme(element: HTMLElement | null | undefined): ExportTheme {
  if (typeof window === 'undefined' || !element || typeof window.getComputedStyle !== 'function') {
    return normalizeExportTheme();
  }
  const style = window.getComputedStyle(element);
  const variables = Object.fromEntries(
    Object.keys(DEFAULT_EXPORT_THEME).map((name) => [name, style.getPropertyValue(name).trim()]),
  );
  return normalizeExportTheme({ colorScheme: element.style.colorScheme, variables });
}
