import { afterEach, describe, expect, it } from 'vitest';
import { PALETTE_CSS_VARIABLES, THEME_PALETTES, mermaidThemeVariables, readThemePalette } from './mermaidTheme';

afterEach(() => {
  document.documentElement.removeAttribute('data-theme');
  document.documentElement.removeAttribute('style');
});

function applyTheme(theme: string, palette: Record<string, string>) {
  const root = document.documentElement;
  root.setAttribute('data-theme', theme);
  for (const [name, variable] of Object.entries(PALETTE_CSS_VARIABLES)) root.style.setProperty(variable, palette[name]);
}

describe('mermaidThemeVariables', () => {
  it.each(['dark', 'light', 'vintage', 'mediterranean'])('maps the built-in %s palette', (theme) => {
    const palette = THEME_PALETTES[theme];
    const variables = mermaidThemeVariables(theme);
    expect(variables).toMatchObject({
      darkMode: theme === 'dark',
      fontSize: '14px',
      lineColor: palette.accent,
      actor1: palette.accentStrong,
      background: palette.bgBase,
      primaryColor: palette.bgSurfaceStrong,
      noteBkgColor: palette.codeBg,
      clusterBkg: palette.bgElevated,
      doneTaskBkgColor: palette.bgSoft,
      gridColor: palette.border,
      clusterBorder: palette.borderStrong,
      primaryTextColor: palette.textPrimary,
      labelTextColor: palette.textSecondary,
      actor0: palette.statusDone,
      actor2: palette.statusInProgress,
      actor3: palette.statusFail,
      actor5: palette.statusNotStarted,
    });
  });

  it('reads the colours the stylesheet applied, and falls back while they do not match', () => {
    const applied = { ...THEME_PALETTES.light, accent: '#123456' };
    applyTheme('light', applied);
    expect(readThemePalette('light')?.accent).toBe('#123456');
    expect(mermaidThemeVariables('light').lineColor).toBe('#123456');
    // The root still shows the old theme: the built-in palette of the new one.
    expect(mermaidThemeVariables('vintage').lineColor).toBe(THEME_PALETTES.vintage.accent);
    document.documentElement.style.removeProperty('--code-bg');
    expect(readThemePalette('light')).toBeNull();
    expect(mermaidThemeVariables('unknown').darkMode).toBe(false);
    expect(mermaidThemeVariables('unknown').lineColor).toBe(THEME_PALETTES.dark.accent);
  });

  it('names the variables after the palette', () => {
    expect(PALETTE_CSS_VARIABLES.accentStrong).toBe('--accent-strong');
    expect(PALETTE_CSS_VARIABLES.bgSurfaceStrong).toBe('--bg-surface-strong');
    expect(PALETTE_CSS_VARIABLES.border).toBe('--border');
  });
});
