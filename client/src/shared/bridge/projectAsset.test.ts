import { describe, expect, it, test } from 'vitest';
import { installFakeHost } from '../../test/fakeHost';
import {
  isProjectAssetUrl,
  parseProjectAssetUrl,
  projectAssetBase,
  projectAssetToDataUrl,
  projectAssetUrl,
} from './projectAsset';

const BASE = 'project-asset://localhost/';

describe('project-asset URLs', () => {
  test.each([
    ['img/a b.png', 'p1', `${BASE}p1%2Fimg%2Fa%20b.png`],
    [undefined, undefined, `${BASE}%2F`],
  ])('projectAssetUrl(%j, %j)', (path, projectId, expected) => {
    installFakeHost();
    expect(projectAssetUrl(path, projectId)).toBe(expected);
    expect(projectAssetBase()).toBe(BASE);
  });

  test.each([
    [`${BASE}${encodeURIComponent('p1/img/a.png')}`, { projectId: 'p1', path: 'img/a.png' }],
    [`${BASE}${encodeURIComponent('a.png')}`, { projectId: '', path: 'a.png' }],
    [`${BASE}${encodeURIComponent('/a.png')}`, { projectId: '', path: 'a.png' }],
    [`${BASE}p1%2F100%.png`, null],
    ['https://example.com/a.png', null],
    [42, null],
  ])('parseProjectAssetUrl(%j)', (url, expected) => {
    installFakeHost();
    expect(parseProjectAssetUrl(url)).toEqual(expected);
  });

  it('knows no project-asset URL outside the desktop program', () => {
    const url = `${BASE}p1%2Fa.png`;
    expect(isProjectAssetUrl(url)).toBe(false);
    expect(parseProjectAssetUrl(url)).toBeNull();
  });
});

describe('projectAssetToDataUrl', () => {
  it('reads the asset through the command', async () => {
    const host = installFakeHost({ read_markdown_asset: () => ({ mime: 'image/png', base64: 'iVBO' }) });
    expect(await projectAssetToDataUrl(`${BASE}${encodeURIComponent('/img/a.png')}`)).toBe(
      'data:image/png;base64,iVBO',
    );
    expect(host.invoke).toHaveBeenCalledWith('read_markdown_asset', { projectId: null, path: 'img/a.png' });
  });

  test.each([
    ['a failed read', () => Promise.reject({ error: 'File not found', status: 404 })],
    ['a malformed answer', () => ({ mime: 'image/png' })],
  ])('gives null for %s', async (_name, handler) => {
    installFakeHost({ read_markdown_asset: handler });
    expect(await projectAssetToDataUrl(`${BASE}p1%2Fa.png`)).toBeNull();
  });
});
