import { describe, expect, test } from 'vitest';
import {
  chooseDocument,
  diskTextOutcome,
  formatFileDate,
  formatFileSize,
  pathIsAffected,
  pickDefaultDocument,
  revealLabel,
} from './docsPage';
import { markdownEntry } from '../../test/markdownEntries';

function files(...paths: string[]) {
  return paths.map((path) => markdownEntry(path));
}

test.each([
  ['a case-insensitive README at the root', files('a.md', 'readme.md'), 'readme.md'],
  ['the first name of the list that exists', files('CLAUDE.md', 'README.md', 'Index.md'), 'Index.md'],
  ['a name below the root does not count', files('docs/index.md', 'b.md', 'a.md'), 'a.md'],
  ['without root files, the smallest path overall', files('docs/z.md', 'docs/a.md'), 'docs/a.md'],
  ['locale order of paths', files('Zeta.md', 'alpha.md'), 'alpha.md'],
  ['an empty list', [], ''],
  ['no list', null, ''],
])('pickDefaultDocument: %s', (_name, list, expected) => {
  expect(pickDefaultDocument(list)).toBe(expected);
});

test.each([
  [1536, '1.5 KB'],
  [1023, '1023 B'],
  [1024, '1.0 KB'],
  [5 * 1024 * 1024, '5120.0 KB'],
  [0, ''],
  [undefined, ''],
])('formatFileSize(%s) is %j', (bytes, expected) => {
  expect(formatFileSize(bytes)).toBe(expected);
});

test('formatFileDate', () => {
  expect(formatFileDate('2025-03-05T12:00:00.000Z')).toBe('Mar 5, 2025');
  expect(formatFileDate(undefined)).toBe('');
});

test.each([
  '2025-01-01T00:00:00',
  '2024-12-31T23:59:59',
  '2024-02-29T12:00:00.000Z',
  '1999-10-09T05:00:00Z',
  '0999-07-04T00:00:00',
  'not a date',
])('formatFileDate(%j) reads as the en-US date format writes it', (text) => {
  expect(formatFileDate(text)).toBe(
    new Date(text).toLocaleDateString('en-US', { year: 'numeric', month: 'short', day: 'numeric' }),
  );
});

test.each([
  ['MacIntel', 'Reveal in Finder'],
  ['Win32', 'Show in Explorer'],
  ['Linux x86_64', 'Show in Folder'],
])('revealLabel on %s', (platform, expected) => {
  expect(revealLabel(platform)).toBe(expected);
});

test.each([
  [['guide'], true],
  [['guide/intro.md'], true],
  [['guid'], false],
  [['guide/intro.md.bak', 'other.md'], false],
])('a change of %j affects guide/intro.md: %s', (paths, expected) => {
  expect(pathIsAffected('guide/intro.md', paths)).toBe(expected);
});

test('each listing keeps its own default document, and a listed path is found in either', () => {
  const first = files('docs/a.md', 'README.md');
  const second = files('docs/a.md', 'index.md', 'README.md');
  expect(pickDefaultDocument(first)).toBe('README.md');
  expect(pickDefaultDocument(second)).toBe('index.md');
  expect(pickDefaultDocument(first)).toBe('README.md');
  expect(chooseDocument(second, false, 'README.md', false)).toEqual({ kind: 'keep' });
  expect(chooseDocument(second, false, 'docs/a.md', false)).toEqual({ kind: 'keep' });
  expect(chooseDocument(files('docs/a.md', 'index.md'), false, 'README.md', false)).toEqual({
    kind: 'replace',
    to: 'index.md',
  });
});

describe('chooseDocument', () => {
  const list = files('a.md', 'README.md');
  test.each([
    ['waits while the list loads', list, true, 'x.md', false, { kind: 'wait' }],
    ['keeps a listed path', list, false, 'a.md', false, { kind: 'keep' }],
    ['opens the default without a path', list, false, '', false, { kind: 'replace', to: 'README.md' }],
    ['replaces an unlisted path', list, false, 'docs/missing.md', false, { kind: 'replace', to: 'README.md' }],
    ['leaves an emptied list for /docs', [], false, 'a.md', false, { kind: 'replace', to: null }],
    ['stays on /docs with an empty list', [], false, '', false, { kind: 'keep' }],
    ['holds a vanished document with unsaved edits', list, false, 'gone.md', true, { kind: 'hold' }],
    ['holds it also when the list emptied', [], false, 'gone.md', true, { kind: 'hold' }],
  ])('%s', (_name, entries, loading, path, unsaved, expected) => {
    expect(chooseDocument(entries, loading, path, unsaved)).toEqual(expected);
  });
});

test.each([
  ['same text', 'a', 'a', { force: false, hasUnsavedChanges: true, saving: false }, 'same'],
  ['changed, no edits', 'b', 'a', { force: false, hasUnsavedChanges: false, saving: false }, 'replace'],
  ['changed with unsaved edits', 'b', 'a', { force: false, hasUnsavedChanges: true, saving: false }, 'banner'],
  ['changed while saving', 'b', 'a', { force: false, hasUnsavedChanges: false, saving: true }, 'banner'],
  ['forced', 'b', 'a', { force: true, hasUnsavedChanges: true, saving: false }, 'replace'],
])('disk text outcome: %s', (_name, disk, loaded, options, expected) => {
  expect(diskTextOutcome(disk, loaded, options)).toBe(expected);
});
