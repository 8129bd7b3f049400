import { createContext, useCallback, useLayoutEffect, useMemo, useState, type ReactNode } from 'react';
import { writeStored } from '../lib/storage';
import { THEME_STORAGE_KEY, nextTheme, normalizeTheme, readStoredTheme, type Theme } from '../lib/themes';

export interface ThemeContextValue {
  theme: Theme;
  setTheme: (value: unknown) => void;
  toggleTheme: () => void;
}

export const ThemeContext = createContext<ThemeContextValue | null>(null);

export function ThemeProvider({ children }: { children?: ReactNode }) {
  const [theme, setThemeState] = useState<Theme>(readStoredTheme);

  // Before paint, so the first frame already has the chosen colours.
  useLayoutEffect(() => {
    const root = document.documentElement;
    root.setAttribute('data-theme', theme);
    root.style.colorScheme = theme === 'dark' ? 'dark' : 'light';
    writeStored(THEME_STORAGE_KEY, theme);
  }, [theme]);

  const setTheme = useCallback((value: unknown) => setThemeState(normalizeTheme(value)), []);
  const toggleTheme = useCallback(() => setThemeState((current) => nextTheme(current)), []);

  const value = useMemo(() => ({ theme, setTheme, toggleTheme }), [theme, setTheme, toggleTheme]);
  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}
