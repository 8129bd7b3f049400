import { expect, test } from 'vitest';
import { buildFileTree, type TreeNode } from './fileTree';

function shape(level: TreeNode[]): unknown[] {
  return level.map((node) => (node.children ? { [node.path]: shape(node.children) } : node.path));
}

test.each([
  [
    'folders first, each group by locale order',
    ['b.md', 'a/z.md', 'a/b/c.md', 'B/x.md'],
    [{ a: [{ 'a/b': ['a/b/c.md'] }, 'a/z.md'] }, { B: ['B/x.md'] }, 'b.md'],
  ],
  ['a file and a folder of the same name stay apart', ['x', 'x/y.md'], [{ x: ['x/y.md'] }, 'x']],
  ['locale order, not code points', ['Zeta.md', 'alpha.md', 'Äpfel.md'], ['alpha.md', 'Äpfel.md', 'Zeta.md']],
  ['an empty list', [], []],
])('%s', (_name, paths, expected) => {
  expect(shape(buildFileTree(paths.map((path) => ({ path }))))).toEqual(expected);
});

test('nodes carry their name, joined path and type', () => {
  const [folder] = buildFileTree([{ path: 'docs/guide/intro.md' }]);
  expect(folder).toMatchObject({ name: 'docs', path: 'docs', type: 'folder' });
  expect(folder.children![0]).toMatchObject({ name: 'guide', path: 'docs/guide', type: 'folder' });
  expect(folder.children![0].children![0]).toEqual({ name: 'intro.md', path: 'docs/guide/intro.md', type: 'file' });
});
