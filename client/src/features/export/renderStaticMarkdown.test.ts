import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../test/fakeHost';
import { projectAssetUrl } from '../../shared/bridge/projectAsset';
import { inlineImages, isImagePath } from './inlineImages';
import { renderStaticMarkdown } from './renderStaticMarkdown';

const assets = vi.hoisted(() => ({ read: vi.fn() }));

vi.mock('../../shared/bridge/projectAsset', async (original) => ({
  ...(await original<typeof import('../../shared/bridge/projectAsset')>()),
  projectAssetToDataUrl: assets.read,
}));

vi.mock('../markdown/diagrams/mermaidLoader', () => ({
  loadMermaid: async () => ({
    initialize: () => undefined,
    render: async (id: string) => ({ svg: `<svg id="${id}"></svg>` }),
  }),
}));

beforeEach(() => {
  assets.read.mockReset();
  assets.read.mockImplementation(async (url: string) =>
    url.includes('missing') ? null : `data:image/png;base64,${url.length}`,
  );
});

describe('inlineImages', () => {
  it('reads each project image once, decoding escaped sources, and keeps what it cannot read', async () => {
    installFakeHost();
    const url = `${projectAssetUrl('img/a b.png', 'p1')}?x=1&y=2`;
    const missing = projectAssetUrl('missing.png', 'p1');
    const first = url.replace(/&/g, '&amp;');
    const markup =
      `<p><img alt="a" src="${first}"><IMG class="x" src="${first}"></p>` +
      `<img src="${missing}"><img src="https://example.org/remote.png">`;
    const result = await inlineImages(markup);
    expect(assets.read).toHaveBeenCalledTimes(2);
    expect(assets.read).toHaveBeenCalledWith(url);
    expect(result.match(/src="data:image\/png;base64,\d+"/g)).toHaveLength(2);
    expect(result).toContain(`src="${missing}"`);
    expect(result).toContain('src="https://example.org/remote.png"');
    expect(await inlineImages('')).toBe('');
  });
});

describe('which project files are read into the page', () => {
  it.each([
    ['img/a.png', true],
    ['img/B.JPEG', true],
    ['diagram.svg', true],
    ['photo.webp', true],
    ['.env', false],
    ['config/.png', false],
    ['secrets.txt', false],
    ['id_rsa', false],
    ['notes.md', false],
    ['page.html', false],
    ['archive.png.gz', false],
  ])('%s: %s', (path, image) => {
    expect(isImagePath(path)).toBe(image);
  });

  it('reads only images, and keeps a file whose type read back is no image', async () => {
    installFakeHost();
    assets.read.mockImplementation(async (url: string) =>
      url.includes('fake') ? 'data:application/octet-stream;base64,U0VDUkVU' : 'data:image/png;base64,iVBO',
    );
    const env = projectAssetUrl('.env', 'p1');
    const fake = projectAssetUrl('fake.png', 'p1');
    const image = projectAssetUrl('img/a.png', 'p1');
    const result = await inlineImages(`<img src="${env}"><img src="${fake}"><img src="${image}">`);
    expect(assets.read.mock.calls.map(([url]) => url)).toEqual([fake, image]);
    expect(result).toBe(`<img src="${env}"><img src="${fake}"><img src="data:image/png;base64,iVBO">`);
  });
});

describe('link targets of the exported page', () => {
  it.each([
    ['a document beside it', '[x](other.md)', 'other.md'],
    ['a document with a fragment', '[x](other.md#usage)', 'other.md#usage'],
    ['a document up a folder', '[x](../guide/intro.md)', '../guide/intro.md'],
    ['a document with a space', '[x](my notes.md)', 'my%20notes.md'],
    ['a code file', '[x](../src/main.py)', '../src/main.py'],
    ['a code file with lines', '[x](src/main.py#L10-L20)', 'src/main.py#L10-L20'],
    ['another project file', '[x](files/report.pdf)', 'files/report.pdf'],
    ['a web link', '[x](https://example.org/a?b=1)', 'https://example.org/a?b=1'],
    ['a mail link', '[x](mailto:team@example.org)', 'mailto:team@example.org'],
    ['an in-page link', '[x](#setup)', '#setup'],
  ])('%s keeps %s', async (_name, source, href) => {
    installFakeHost();
    const markup = await renderStaticMarkdown({
      activeProjectId: 'p1',
      content: `${source}\n`,
      filePath: 'docs/page.md',
    });
    const page = document.createElement('div');
    page.innerHTML = markup;
    expect(page.querySelector('a')!.getAttribute('href')).toBe(href);
  });
});

describe('renderStaticMarkdown', () => {
  it('renders the document with its diagrams pre-rendered and highlighted code', async () => {
    const markup = await renderStaticMarkdown({
      activeProjectId: 'p1',
      content: '# Title\n\n```mermaid\ngraph TD\nA-->B\n```\n\n```flow\nA --> B\n```\n\n```js\nconst a = 1;\n```\n',
      filePath: 'docs/page.md',
    });
    const page = document.createElement('div');
    page.innerHTML = markup;
    expect(page.querySelector('h1')).toHaveAttribute('data-heading-id', 'title');
    expect(page.querySelector('[data-mermaid-state="ready"] svg#mermaid-export-0')).not.toBeNull();
    expect(page.querySelector('[data-flow-static-svg] svg [data-flow-node="A"]')).not.toBeNull();
    expect(page.querySelector('code.hljs .hljs-keyword')).toHaveTextContent('const');
    expect(page.querySelector('button[title="Copy code"]')).toBeNull();
  });

  it('gives nothing for a blank document', async () => {
    expect(await renderStaticMarkdown({ content: '  \n' })).toBe('');
  });

  it('loads the Markdown pipeline when the page has not yet', async () => {
    vi.resetModules();
    const fresh = await import('./renderStaticMarkdown');
    const markup = await fresh.renderStaticMarkdown({ content: '# Title\n\n| a |\n|---|\n| 1 |\n' });
    expect(markup).toMatch(/<h1[^>]*>Title<\/h1>/);
    expect(markup).toContain('<table');
  });
});
