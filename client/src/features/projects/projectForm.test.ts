import { describe, expect, test } from 'vitest';
import { project } from '../../test/projects';
import {
  excludedFoldersToText,
  folderNameFromPath,
  formFromProject,
  parseExcludedFolders,
  projectInputFromForm,
} from './projectForm';

describe('parseExcludedFolders', () => {
  test.each([
    ['', []],
    ['docs/archive\n\n\\docs\\archive\\\n/other/', ['docs/archive', 'other']],
    ['  b  \r\na\r\nb', ['b', 'a']],
    ['///\n  \n/', []],
    ['a\\b\\c', ['a/b/c']],
    ['.', ['.']],
  ])('%j gives %j', (text, folders) => {
    expect(parseExcludedFolders(text)).toEqual(folders);
  });
});

describe('excludedFoldersToText', () => {
  test.each([
    [['a', 'b/c'], 'a\nb/c'],
    [[], ''],
    [null, ''],
    ['a', ''],
  ])('%j gives %j', (folders, text) => {
    expect(excludedFoldersToText(folders)).toBe(text);
  });
});

describe('folderNameFromPath', () => {
  test.each([
    ['C:\\Work\\Guide', 'Guide'],
    ['/home/user/notes/', 'notes'],
    ['/home//user\\\\mixed//', 'mixed'],
    ['/', ''],
    ['', ''],
    ['plain', 'plain'],
  ])('%j gives %j', (path, name) => {
    expect(folderNameFromPath(path)).toBe(name);
  });
});

test('a project becomes a form and the form a request body', () => {
  const form = formFromProject({ ...project('p'), excludedMarkdownFolders: ['a', 'b'] });
  expect(form).toEqual({ name: 'Project p', folderPath: '/home/user/p', excludedMarkdownFoldersText: 'a\nb' });
  expect(projectInputFromForm({ ...form, name: '  Spaced  ' })).toEqual({
    name: '  Spaced  ',
    folderPath: '/home/user/p',
    excludedMarkdownFolders: ['a', 'b'],
  });
});
