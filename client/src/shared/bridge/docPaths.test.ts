import { describe, expect, test } from 'vitest';
import { installFakeHost } from '../../test/fakeHost';
import {
  assetUrl,
  docRoute,
  encodePath,
  isExternalHref,
  isMarkdownPath,
  markdownFileUrl,
  resolveDocLink,
  resolveDocTarget,
  safeDecode,
} from './docPaths';

test.each([
  ['docs//a b/ü.md', 'docs/a%20b/%C3%BC.md'],
  ['/lead/and/trail/', 'lead/and/trail'],
  ['a#b?.md', 'a%23b%3F.md'],
  [undefined, ''],
  ['', ''],
])('encodePath(%j) is %j', (path, expected) => {
  expect(encodePath(path)).toBe(expected);
});

test.each([
  ['my%20file.md', 'my file.md'],
  ['100%.md', '100%.md'],
  ['%E0%A4%A', '%E0%A4%A'],
])('safeDecode(%j) is %j', (text, expected) => {
  expect(safeDecode(text)).toBe(expected);
});

describe('resolveDocLink', () => {
  test.each([
    ['guide/intro.md', '../api/ref.md', undefined, 'api/ref.md'],
    ['guide/intro.md', './img/x.png', undefined, 'guide/img/x.png'],
    ['guide/intro.md', '../../../x.md', undefined, 'x.md'],
    ['guide/intro.md', 'a/./b//c.md', undefined, 'guide/a/b/c.md'],
    ['guide/intro.md', '/docs/api/ref.md', undefined, 'api/ref.md'],
    ['a.md', '/Users/me/proj/a.md', '/Users/me/proj/', 'a.md'],
    ['a.md', '/Users/me/proj', '/Users/me/proj', ''],
    ['a.md', '/Users/me/project-old/a.md', '/Users/me/proj', 'Users/me/project-old/a.md'],
    ['a.md', '/a/b.md', '/elsewhere', 'a/b.md'],
    ['a.md', '/a/b.md', undefined, 'a/b.md'],
    ['a.md', 'my%20file.md', undefined, 'my file.md'],
    ['a.md', '100%.md', undefined, '100%.md'],
    ['a.md', 'b.md#part', undefined, 'b.md#part'],
    ['a.md', 'b.md?x=1', undefined, 'b.md?x=1'],
    ['a.md', '', undefined, ''],
    ['a.md', undefined, undefined, ''],
  ])('from %j, %j (root %j) gives %j', (base, href, root, expected) => {
    expect(resolveDocLink(base, href, root)).toBe(expected);
  });
});

test.each([
  ['b.md#part', { path: 'guide/b.md', fragment: '#part' }],
  ['img/a%23b.png', { path: 'guide/img/a#b.png', fragment: '' }],
  ['../x.py#L10-L20', { path: 'x.py', fragment: '#L10-L20' }],
  ['#top', { path: 'guide/a.md', fragment: '#top' }],
])('resolveDocTarget from guide/a.md of %j', (href, expected) => {
  expect(resolveDocTarget('guide/a.md', href)).toEqual(expected);
});

test.each([
  ['https://example.com', true],
  ['HTTP://example.com', true],
  ['mailto:a@b.c', true],
  ['http-notes.md', false],
  ['httpd.conf', false],
  ['./http/a.md', false],
  ['ftp://x', false],
])('isExternalHref(%j) is %s', (href, expected) => {
  expect(isExternalHref(href)).toBe(expected);
});

test.each([
  ['README.MD', true],
  ['a.md', true],
  ['notes.markdown', false],
  ['a.md#x', false],
  ['', false],
])('isMarkdownPath(%j) is %s', (text, expected) => {
  expect(isMarkdownPath(text)).toBe(expected);
});

test('routes and request URLs encode each segment', () => {
  expect(docRoute('guide/My Notes.md')).toBe('/docs/guide/My%20Notes.md');
  expect(markdownFileUrl('guide/a b.md', 'p 1')).toBe('/api/markdown-files/guide/a%20b.md?projectId=p+1');
  expect(markdownFileUrl('a.md', '')).toBe('/api/markdown-files/a.md');
});

test.each([
  ['browser', false, '/api/markdown-files/asset/img/a%20b.png?projectId=p1'],
  ['desktop', true, 'project-asset://localhost/p1%2Fimg%2Fa%20b.png'],
])('assetUrl in the %s', (_setting, desktop, expected) => {
  if (desktop) installFakeHost();
  expect(assetUrl('img/a b.png', 'p1')).toBe(expected);
});
