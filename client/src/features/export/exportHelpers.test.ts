import type { Mermaid } from 'mermaid';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { arrayBufferToBase64, fetchAsDataUrl } from './base64';
import {
  findDiagramBlocks,
  renderDrawioForExport,
  renderFlowsForExport,
  renderMermaidForExport,
} from './exportDiagrams';
import { exportFileName } from './exportFileName';
import { DEFAULT_EXPORT_THEME, captureExportTheme, normalizeExportTheme } from './exportTheme';

afterEach(() => {
  document.documentElement.removeAttribute('style');
  vi.unstubAllGlobals();
});

describe('exportFileName', () => {
  it.each([
    ['guides/Getting Started.md', 'guides-getting-started.html'],
    ['README.MD', 'readme.html'],
    ['', 'document.html'],
    [null, 'document.html'],
    ['日本語.md', 'document.html'],
    ['--notes v2.md.md', 'notes-v2-md.html'],
  ])('%j gives %s', (path, name) => expect(exportFileName(path)).toBe(name));
});

describe('export theme', () => {
  it('overlays the given variables on the dark defaults, keeping their order', () => {
    const theme = normalizeExportTheme({ colorScheme: 'sepia', variables: { '--accent': '', '--extra': 'x' } });
    expect(theme.colorScheme).toBe('light');
    const names = Object.keys(theme.variables);
    expect(names).toEqual([...Object.keys(DEFAULT_EXPORT_THEME), '--extra']);
    expect(names).toHaveLength(30);
    expect(theme.variables['--accent']).toBe('');
    expect(normalizeExportTheme().variables['--bg-base']).toBe('#07111f');
  });

  it.each([
    ['dark', 'dark', '#07111f'],
    ['light', 'light', '#f4f8fb'],
    ['vintage', 'light', '#efe2c6'],
    ['mediterranean', 'light', '#f7f2eb'],
  ])('freezes the %s theme as the root shows it', (_theme, scheme, base) => {
    const root = document.documentElement;
    root.style.colorScheme = scheme;
    root.style.setProperty('--bg-base', ` ${base} `);
    const theme = captureExportTheme(root);
    expect(theme.colorScheme).toBe(scheme);
    expect(theme.variables['--bg-base']).toBe(base);
    // A variable the page does not define reads as empty and stays so.
    expect(theme.variables['--code-copy-bg']).toBe('');
  });

  it('uses the defaults without an element', () => {
    expect(captureExportTheme(null)).toEqual(normalizeExportTheme());
  });
});

describe('base64', () => {
  it('encodes bytes, also in slices without Buffer', () => {
    const bytes = Uint8Array.from({ length: 70000 }, (_, i) => i % 256);
    const expected = Buffer.from(bytes).toString('base64');
    expect(arrayBufferToBase64(bytes)).toBe(expected);
    vi.stubGlobal('Buffer', undefined);
    expect(arrayBufferToBase64(bytes.buffer)).toBe(expected);
  });

  it('fetches a data URL, or null for a failed response', async () => {
    const responses = [new Response(new Uint8Array([1, 2, 3])), new Response('missing', { status: 404 })];
    vi.stubGlobal(
      'fetch',
      vi.fn(async () => responses.shift()),
    );
    expect(await fetchAsDataUrl('a.bin')).toBe('data:application/octet-stream;base64,AQID');
    expect(await fetchAsDataUrl('b.bin')).toBeNull();
  });
});

describe('diagram pre-rendering', () => {
  const doc =
    '```Mermaid\ngraph TD\nA-->B\n```\n\n```flow extra\nA --> B\n```\n```mermaid\nbroken\n```\n```drawio\n<mxfile/>\n```';

  it('finds the blocks of each kind in order, keeping the final line break', () => {
    expect(findDiagramBlocks(doc, 'mermaid')).toEqual(['graph TD\nA-->B\n', 'broken\n']);
    expect(findDiagramBlocks(doc, 'flow')).toEqual(['A --> B\n']);
    expect(renderFlowsForExport({ content: doc })[0].svg).toContain('data-flow-node="A"');
  });

  it('renders Mermaid blocks under numbered ids, a broken one as its error', async () => {
    const render = vi.fn(async (id: string, chart: string) => {
      if (chart.startsWith('broken')) throw new Error('Parse error');
      return { svg: `<svg id="${id}"/>` };
    });
    const mermaid = { initialize: vi.fn(), render } as unknown as Mermaid;
    const renderings = await renderMermaidForExport({ content: doc, theme: 'vintage' }, async () => mermaid);
    expect(renderings).toEqual([{ svg: '<svg id="mermaid-export-0"/>' }, { error: 'Parse error' }]);
    expect(vi.mocked(mermaid.initialize).mock.calls[0][0]).toMatchObject({ securityLevel: 'strict', theme: 'base' });
    await expect(renderMermaidForExport({ content: doc }, () => Promise.reject(new Error('no chunk')))).rejects.toThrow(
      'no chunk',
    );
  });

  it('gives each draw.io block its error when the viewer cannot load or draws nothing', async () => {
    expect(await renderDrawioForExport({ content: doc }, () => Promise.reject(new Error('')))).toEqual([
      { error: 'Unable to load the draw.io viewer.' },
    ]);
    const silent = { createViewerForElement: vi.fn() };
    const renderings = await renderDrawioForExport({ content: doc }, async () => silent);
    expect(renderings).toEqual([{ error: 'draw.io viewer did not produce an SVG in time.' }]);
    expect(document.body.querySelector('[aria-hidden="true"]')).toBeNull();
  });

  it('fits the viewer’s SVG to its width', async () => {
    const drawing = {
      createViewerForElement: (host: Element) => {
        host.innerHTML = '<svg xmlns="http://www.w3.org/2000/svg" width="400.5" height="300"><rect/></svg>';
      },
    };
    const [rendering] = await renderDrawioForExport({ content: '```drawio\n<mxfile/>\n```' }, async () => drawing);
    const svg = new DOMParser().parseFromString(rendering.svg!, 'image/svg+xml').documentElement;
    expect([svg.getAttribute('viewBox'), svg.hasAttribute('width'), svg.getAttribute('preserveAspectRatio')]).toEqual([
      '0 0 400.5 300',
      false,
      'xMidYMid meet',
    ]);
    expect(svg.getAttribute('style')).toBe(
      'width: 100%; height: auto; max-width: 401px; display: block; background-color: transparent;',
    );
  });
});
