import { readStored } from '../storage';

export type Theme = 'dark' | 'light' | 'vintage' | 'mediterranean';

export interface ThemeOption {
  value: Theme;
  label: string;
  shortLabel: string;
}

export const THEMES: readonly ThemeOption[] = [
  { value: 'dark', label: 'Night', shortLabel: 'Night' },
  { value: 'light', label: 'Paper', shortLabel: 'Paper' },
  { value: 'vintage', label: 'Vintage', shortLabel: 'Vintage' },
  { value: 'mediterranean', label: 'Mediterranean', shortLabel: 'Aegean' },
];

export const DEFAULT_THEME: Theme = 'dark';
export const THEME_STORAGE_KEY = 'vorlin-dashboard-theme';

export function normalizeTheme(value: unknown): Theme {
  return THEMES.find((theme) => theme.value === value)?.value ?? DEFAULT_THEME;
}

export function nextTheme(value: unknown): Theme {
  const index = THEMES.findIndex((theme) => theme.value === normalizeTheme(value));
  return THEMES[(index + 1) % THEMES.length].value;
}

export function readStoredTheme(): Theme {
  return normalizeTheme(readStored(THEME_STORAGE_KEY));
}

/**
 * Puts the theme on the page's root element. What it holds already is left alone: a changed
 * attribute on the root has every style resolved again.
 */
export function applyTheme(theme: Theme, root: HTMLElement = document.documentElement): void {
  if (root.getAttribute('data-theme') !== theme) root.setAttribute('data-theme', theme);
  const scheme = theme === 'dark' ? 'dark' : 'light';
  if (root.style.colorScheme !== scheme) root.style.colorScheme = scheme;
}
