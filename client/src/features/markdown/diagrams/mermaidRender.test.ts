import type { Mermaid } from 'mermaid';
import { describe, expect, it, vi } from 'vitest';
import { createMermaidLoader } from './mermaidLoader';
import { renderMermaid } from './mermaidRender';

function fakeMermaid(render: (id: string, text: string) => Promise<{ svg: string }>) {
  const calls: string[] = [];
  const mermaid = {
    initialize: vi.fn((config: { theme: string; securityLevel: string }) => calls.push(`init ${config.securityLevel}`)),
    render: vi.fn(async (id: string, text: string) => {
      calls.push(`render ${text}`);
      return render(id, text);
    }),
  };
  return { mermaid: mermaid as unknown as Mermaid, calls };
}

describe('createMermaidLoader', () => {
  it('imports once, and again after a failed import', async () => {
    const module = { default: {} as Mermaid };
    const importer = vi.fn().mockRejectedValueOnce(new Error('chunk missing')).mockResolvedValue(module);
    const load = createMermaidLoader(importer);
    await expect(load()).rejects.toThrow('chunk missing');
    await expect(load()).resolves.toBe(module.default);
    await load();
    expect(importer).toHaveBeenCalledTimes(2);
  });
});

describe('renderMermaid', () => {
  it('initialises strictly before each render and runs renders one at a time', async () => {
    let open = 0;
    let most = 0;
    const { mermaid, calls } = fakeMermaid(async (_id, text) => {
      most = Math.max(most, ++open);
      await new Promise((resolve) => setTimeout(resolve, 5));
      open -= 1;
      if (text === 'bad') throw new Error('Parse error on line 1');
      return { svg: `<svg>${text}</svg>` };
    });
    const load = async () => mermaid;
    const results = [
      renderMermaid('m1', 'one', 'dark', { load }),
      renderMermaid('m2', 'bad', 'dark', { load }),
      renderMermaid('m3', 'three', 'light', { load }),
    ];
    await expect(results[0]).resolves.toMatchObject({ svg: '<svg>one</svg>' });
    await expect(results[1]).rejects.toThrow('Parse error on line 1');
    await expect(results[2]).resolves.toMatchObject({ svg: '<svg>three</svg>' });
    expect(most).toBe(1);
    expect(calls).toEqual(['init strict', 'render one', 'init strict', 'render bad', 'init strict', 'render three']);
    expect(vi.mocked(mermaid.initialize).mock.calls[2][0]).toMatchObject({
      startOnLoad: false,
      suppressErrorRendering: true,
      theme: 'base',
    });
  });

  it('skips a block that is no longer wanted and passes load failures on', async () => {
    const { mermaid } = fakeMermaid(async () => ({ svg: '<svg/>' }));
    await expect(
      renderMermaid('m1', 'x', 'dark', { load: async () => mermaid, wanted: () => false }),
    ).resolves.toBeNull();
    expect(mermaid.render).not.toHaveBeenCalled();
    const failing = () => Promise.reject(new Error('Failed to fetch dynamically imported module'));
    await expect(renderMermaid('m2', 'x', 'dark', { load: failing })).rejects.toThrow('dynamically imported');
  });
});
