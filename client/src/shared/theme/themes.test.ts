import { expect, test } from 'vitest';
import { nextTheme, normalizeTheme } from './themes';

test.each([
  ['dark', 'dark', 'light'],
  ['light', 'light', 'vintage'],
  ['vintage', 'vintage', 'mediterranean'],
  ['mediterranean', 'mediterranean', 'dark'],
  ['sepia', 'dark', 'light'],
  ['', 'dark', 'light'],
  [null, 'dark', 'light'],
  ['Dark', 'dark', 'light'],
])('%j normalises to %s and is followed by %s', (value, normal, next) => {
  expect(normalizeTheme(value)).toBe(normal);
  expect(nextTheme(value)).toBe(next);
});
