import { expect, test } from 'vitest';
import { pageTitleFor } from './pageTitles';

test.each([
  ['/docs/guide/My%20Notes.md', 'Docs / guide/My Notes.md'],
  ['/docs/100%.md', 'Docs / 100%.md'],
  ['/docs/a%20b%ZZ%E0%A4.md', 'Docs / a b%ZZ%E0%A4.md'],
  ['/docs', 'Documentation'],
  ['/graph/docs', 'Graph / Document Graph'],
  ['/projects', 'Projects'],
  ['/', 'Work Session'],
  ['/some/deep/path/', 'Some / Deep / Path'],
  ['/constructor', 'Constructor'],
])('%s is titled %s', (path, title) => {
  expect(pageTitleFor(path)).toBe(title);
});
