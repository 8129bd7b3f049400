import { test, expect } from 'vitest';
import { project } from '../../test/projects';
import { pickActiveProjectId } from './project';

const a = project('a');
const b = project('b');
const off = project('off', false);

test.each([
  ['first enabled candidate wins', [a, b], ['b', 'a'], 'b'],
  ['empty candidates are skipped', [a, b], ['', 'b'], 'b'],
  ['a disabled candidate is passed over', [off, a, b], ['off'], 'a'],
  ['a stale id falls back to the first enabled', [off, b], ['gone'], 'b'],
  ['nothing enabled', [off], ['off'], ''],
  ['no projects', [], ['a'], ''],
])('%s', (_name, projects, candidates, expected) => {
  expect(pickActiveProjectId(projects, candidates)).toBe(expected);
});
