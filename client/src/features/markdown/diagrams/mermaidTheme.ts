export type PaletteName =
  | 'accent'
  | 'accentStrong'
  | 'bgBase'
  | 'bgElevated'
  | 'bgSoft'
  | 'bgSurfaceStrong'
  | 'border'
  | 'borderStrong'
  | 'codeBg'
  | 'statusDone'
  | 'statusFail'
  | 'statusInProgress'
  | 'statusNotStarted'
  | 'textMuted'
  | 'textPrimary'
  | 'textSecondary';

export type ThemePalette = Record<PaletteName, string>;

const PALETTE_NAMES: readonly PaletteName[] = [
  'accent',
  'accentStrong',
  'bgBase',
  'bgElevated',
  'bgSoft',
  'bgSurfaceStrong',
  'border',
  'borderStrong',
  'codeBg',
  'statusDone',
  'statusFail',
  'statusInProgress',
  'statusNotStarted',
  'textMuted',
  'textPrimary',
  'textSecondary',
];

export const PALETTE_CSS_VARIABLES: Record<PaletteName, string> = Object.fromEntries(
  PALETTE_NAMES.map((name) => [name, `--${name.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`)}`]),
) as Record<PaletteName, string>;

// Used while the stylesheet's variables cannot be read (a theme switch not yet applied).
export const THEME_PALETTES: Record<string, ThemePalette> = {
  dark: {
    accent: '#7dd3fc',
    accentStrong: '#38bdf8',
    bgBase: '#07111f',
    bgElevated: '#12203a',
    bgSoft: 'rgba(148, 163, 184, 0.08)',
    bgSurfaceStrong: '#0f1b31',
    border: 'rgba(148, 163, 184, 0.18)',
    borderStrong: 'rgba(148, 163, 184, 0.28)',
    codeBg: '#0d1729',
    statusDone: '#16a34a',
    statusFail: '#dc2626',
    statusInProgress: '#d97706',
    statusNotStarted: '#64748b',
    textMuted: '#7d91b2',
    textPrimary: '#f8fbff',
    textSecondary: '#c2d2eb',
  },
  light: {
    accent: '#0369a1',
    accentStrong: '#0ea5e9',
    bgBase: '#f4f8fb',
    bgElevated: 'rgba(255, 255, 255, 0.96)',
    bgSoft: 'rgba(148, 163, 184, 0.14)',
    bgSurfaceStrong: '#ffffff',
    border: 'rgba(148, 163, 184, 0.24)',
    borderStrong: 'rgba(100, 116, 139, 0.28)',
    codeBg: '#eff6ff',
    statusDone: '#16a34a',
    statusFail: '#dc2626',
    statusInProgress: '#d97706',
    statusNotStarted: '#64748b',
    textMuted: '#64748b',
    textPrimary: '#0f172a',
    textSecondary: '#334155',
  },
  vintage: {
    accent: '#8a5a31',
    accentStrong: '#b7793a',
    bgBase: '#efe2c6',
    bgElevated: 'rgba(252, 245, 229, 0.96)',
    bgSoft: 'rgba(108, 78, 48, 0.08)',
    bgSurfaceStrong: '#fff8e8',
    border: 'rgba(122, 88, 55, 0.2)',
    borderStrong: 'rgba(99, 71, 47, 0.32)',
    codeBg: '#f3e3c1',
    statusDone: '#2f7a45',
    statusFail: '#a23224',
    statusInProgress: '#9a5c15',
    statusNotStarted: '#7b6a58',
    textMuted: '#8b6d4d',
    textPrimary: '#352515',
    textSecondary: '#654a2d',
  },
  mediterranean: {
    accent: '#1b6ca8',
    accentStrong: '#2490d8',
    bgBase: '#f7f2eb',
    bgElevated: 'rgba(255, 252, 247, 0.96)',
    bgSoft: 'rgba(28, 72, 120, 0.06)',
    bgSurfaceStrong: '#fffaf4',
    border: 'rgba(28, 72, 120, 0.16)',
    borderStrong: 'rgba(28, 72, 120, 0.26)',
    codeBg: '#e8f2fb',
    statusDone: '#4a7c35',
    statusFail: '#b84e34',
    statusInProgress: '#1b6ca8',
    statusNotStarted: '#7a8fa8',
    textMuted: '#5a7a9e',
    textPrimary: '#1a2640',
    textSecondary: '#2e4a6e',
  },
};

/** The theme's colours as the stylesheet has applied them, or null when they are not (yet) there. */
export function readThemePalette(theme: string): ThemePalette | null {
  if (typeof document === 'undefined') return null;
  const root = document.documentElement;
  if (root.getAttribute('data-theme') !== theme) return null;
  const style = getComputedStyle(root);
  const palette = {} as ThemePalette;
  for (const name of PALETTE_NAMES) {
    const value = style.getPropertyValue(PALETTE_CSS_VARIABLES[name]).trim();
    if (!value) return null;
    palette[name] = value;
  }
  return palette;
}

const TAKEN_FROM: ReadonlyArray<[PaletteName, readonly string[]]> = [
  [
    'accent',
    [
      'lineColor',
      'primaryBorderColor',
      'nodeBorder',
      'actorBorder',
      'actorLineColor',
      'activeTaskBorderColor',
      'actor4',
    ],
  ],
  ['accentStrong', ['actor1']],
  ['bgBase', ['background']],
  [
    'bgSurfaceStrong',
    ['mainBkg', 'primaryColor', 'nodeBkg', 'actorBkg', 'taskBkgColor', 'sectionBkgColor2', 'fillType0', 'fillType4'],
  ],
  ['codeBg', ['secondaryColor', 'noteBkgColor', 'altSectionBkgColor', 'fillType1', 'fillType5']],
  [
    'bgElevated',
    [
      'tertiaryColor',
      'clusterBkg',
      'edgeLabelBackground',
      'labelBoxBkgColor',
      'activeTaskBkgColor',
      'sectionBkgColor',
      'fillType2',
      'fillType6',
    ],
  ],
  ['bgSoft', ['doneTaskBkgColor', 'fillType3', 'fillType7']],
  ['border', ['tertiaryBorderColor', 'gridColor']],
  [
    'borderStrong',
    [
      'secondaryBorderColor',
      'clusterBorder',
      'labelBoxBorderColor',
      'noteBorderColor',
      'taskBorderColor',
      'doneTaskBorderColor',
    ],
  ],
  [
    'textPrimary',
    [
      'primaryTextColor',
      'textColor',
      'titleColor',
      'nodeTextColor',
      'actorTextColor',
      'noteTextColor',
      'signalColor',
      'signalTextColor',
      'relationLabelColor',
      'taskTextColor',
      'taskTextLightColor',
      'taskTextDarkColor',
    ],
  ],
  [
    'textSecondary',
    ['secondaryTextColor', 'tertiaryTextColor', 'labelTextColor', 'loopTextColor', 'taskTextOutsideColor'],
  ],
  ['statusDone', ['actor0']],
  ['statusInProgress', ['actor2']],
  ['statusFail', ['actor3']],
  ['statusNotStarted', ['actor5']],
];

export type MermaidThemeVariables = Record<string, string | boolean>;

export function paletteToMermaidVariables(palette: ThemePalette, darkMode: boolean): MermaidThemeVariables {
  const variables: MermaidThemeVariables = {
    fontFamily: 'var(--font-body, -apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif)',
    fontSize: '14px',
    darkMode,
  };
  for (const [colour, names] of TAKEN_FROM) {
    for (const name of names) variables[name] = palette[colour];
  }
  return variables;
}

export function mermaidThemeVariables(theme: string): MermaidThemeVariables {
  const palette = readThemePalette(theme) ?? THEME_PALETTES[theme] ?? THEME_PALETTES.dark;
  return paletteToMermaidVariables(palette, theme === 'dark');
}
