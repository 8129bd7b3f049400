import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../test/fakeHost';
import { projectAssetUrl } from '../projectAsset';
import { inlineImages } from './inlineImages';
import { renderStaticMarkdown } from './renderStaticMarkdown';

const assets = vi.hoisted(() => ({ read: vi.fn() }));

vi.mock('../projectAsset', async (original) => ({
  ...(await original<typeof import('../projectAsset')>()),
  projectAssetToDataUrl: assets.read,
}));

vi.mock('../diagrams/mermaidLoader', () => ({
  loadMermaid: async () => ({
    initialize: () => undefined,
    render: async (id: string) => ({ svg: `<svg id="${id}"></svg>` }),
  }),
}));

beforeEach(() => {
  assets.read.mockReset();
  assets.read.mockImplementation(async (url: string) => (url.includes('missing') ? null : `data:image/png;base64,${url.length}`));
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
