import { createContext, useCallback, useLayoutEffect, useMemo, useState, type ReactNode } from 'react';
import { writeStored } from '../storage';
import { THEME_STORAGE_KEY, applyTheme, nextTheme, normalizeTheme, readStoredTheme, type Theme } from './themes';

export interface ThemeContextValue {
  theme: Theme;
  setTheme: (value: unknown) => void;
  toggleTheme: () => void;
}

export const ThemeContext = createContext<ThemeContextValue | null>(null);

export function ThemeProvider({ children }: { children?: ReactNode }) {
  const [theme, setThemeState] = useState<Theme>(readStoredTheme);

  // Before paint, so that a new theme's first frame has its colours. The start's theme is on the
  // page before the first render (main.tsx), and the first layout resolves the styles only once.
  useLayoutEffect(() => {
    applyTheme(theme);
    writeStored(THEME_STORAGE_KEY, theme);
  }, [theme]);

  const setTheme = useCallback((value: unknown) => setThemeState(normalizeTheme(value)), []);
  const toggleTheme = useCallback(() => setThemeState((current) => nextTheme(current)), []);

  const value = useMemo(() => ({ theme, setTheme, toggleTheme }), [theme, setTheme, toggleTheme]);
  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}
