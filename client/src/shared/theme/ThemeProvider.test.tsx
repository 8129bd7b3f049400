import { act, renderHook } from '@testing-library/react';
import { expect, it, test, vi } from 'vitest';
import { useTheme } from './useTheme';
import { THEME_STORAGE_KEY, applyTheme } from './themes';
import { ThemeProvider } from './ThemeProvider';

const renderTheme = () => renderHook(() => useTheme(), { wrapper: ThemeProvider });

test.each([
  [null, 'dark', 'dark'],
  ['not-a-theme', 'dark', 'dark'],
  ['vintage', 'vintage', 'light'],
])('stored %j starts %s', (stored, theme, scheme) => {
  if (stored !== null) localStorage.setItem(THEME_STORAGE_KEY, stored);
  const { result } = renderTheme();
  expect(result.current.theme).toBe(theme);
  expect(document.documentElement.dataset.theme).toBe(theme);
  expect(document.documentElement.style.colorScheme).toBe(scheme);
  expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe(theme);
});

it('leaves the root alone when the start put the stored theme on it already', async () => {
  localStorage.setItem(THEME_STORAGE_KEY, 'vintage');
  applyTheme('vintage');
  const changes: string[] = [];
  const observer = new MutationObserver((records) =>
    changes.push(...records.map((record) => record.attributeName ?? '')),
  );
  observer.observe(document.documentElement, { attributes: true });
  const { result } = renderTheme();
  act(() => result.current.setTheme('light'));
  await Promise.resolve();
  observer.disconnect();
  expect(changes).toEqual(['data-theme']);
  expect(document.documentElement.dataset.theme).toBe('light');
});

it('sets, normalises and toggles the theme', () => {
  const { result } = renderTheme();
  act(() => result.current.setTheme('mediterranean'));
  expect(document.documentElement.dataset.theme).toBe('mediterranean');
  expect(document.documentElement.style.colorScheme).toBe('light');
  act(() => result.current.toggleTheme());
  expect(result.current.theme).toBe('dark');
  act(() => result.current.setTheme('neon'));
  expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe('dark');
});

it('starts dark when storage throws', () => {
  const spy = vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
    throw new Error('denied');
  });
  expect(renderTheme().result.current.theme).toBe('dark');
  spy.mockRestore();
});

it('refuses use outside the provider', () => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  expect(() => renderHook(() => useTheme())).toThrow('useTheme must be used within a ThemeProvider');
  vi.restoreAllMocks();
});
