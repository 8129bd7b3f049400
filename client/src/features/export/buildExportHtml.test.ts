import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { buildExportHtml, sourceLinesJson } from './buildExportHtml';

const page = (html: string) => new DOMParser().parseFromString(html, 'text/html');

describe('buildExportHtml', () => {
  it('lays out one page without outside references and with the frozen theme', async () => {
    const html = await buildExportHtml({
      content: '# One\n\n## Two\n\nSee [the site](https://example.org).',
      filePath: 'docs/a.md',
      exportedAt: '2026-01-02T03:04:05.000Z',
      exportTheme: { colorScheme: 'dark', variables: { '--accent': '#123456' } },
    });
    const doc = page(html);
    expect(html.startsWith('<!doctype html>\n<html lang="en">')).toBe(true);
    expect(doc.querySelector('meta[name="generator"]')!.getAttribute('content')).toBe('VORLIN markdown export');
    expect(doc.querySelector('meta[name="x-export-source-path"]')!.getAttribute('content')).toBe('docs/a.md');
    expect(doc.title).toBe('docs/a.md');
    expect(doc.querySelector('.export-kicker')!.textContent).toContain('Standalone HTML export');
    expect(doc.querySelector('.export-map-count')!.textContent).toContain('2 headings');
    expect(doc.querySelectorAll('.export-map-link')).toHaveLength(2);
    expect(doc.querySelector('style')!.textContent).toContain('--accent: #123456;\n');
    expect(doc.querySelector('style')!.textContent).toContain('color-scheme: dark;');
    const outside = [...doc.querySelectorAll('[src], link[href], a[href]')]
      .map((element) => element.getAttribute('src') ?? element.getAttribute('href'))
      .filter((url) => /^(https?:)?\/\//.test(url ?? ''));
    expect(outside).toEqual(['https://example.org']);
  });

  it.each([
    ['download', false, { save: 1, actions: 0, scripts: 1 }],
    ['print', false, { save: 0, actions: 1, scripts: 2 }],
    ['print', true, { save: 0, actions: 0, scripts: 1 }],
  ] as const)('%s mode, native printing %s', async (mode, nativePrint, expected) => {
    const doc = page(
      await buildExportHtml({ content: '', mode, nativePrint, pageScript: () => 'void 0;', printTrigger: 'print();' }),
    );
    expect({
      save: doc.querySelectorAll('.export-save-card').length,
      actions: doc.querySelectorAll('.export-actions').length,
      scripts: doc.querySelectorAll('script').length,
    }).toEqual(expected);
    expect(doc.title).toBe('Markdown export');
    expect(doc.querySelector('.markdown-body')!.innerHTML).toBe('');
    expect(doc.querySelector('.export-map-empty')!.textContent).toContain('No headings found in this document.');
  });

  it('writes the page’s own texts escaped', async () => {
    const title = '<img src=x onerror=alert(1)>.md';
    const doc = page(await buildExportHtml({ content: '# A & "B"', title, bodyHtml: '<p>body</p>' }));
    expect(doc.title).toBe(title);
    expect(doc.querySelector('.export-title')!.textContent).toBe(title);
    expect(doc.querySelector('img')).toBeNull();
    expect(doc.querySelector('.export-map-link')!.textContent).toContain('A & "B"');
  });
});

describe('the page’s own policy', () => {
  const hashOf = (text: string) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

  it.each([
    ['download', false, 1],
    ['print', false, 2],
    ['print', true, 1],
  ] as const)('%s mode, native printing %s: exactly its %i scripts may run', async (mode, nativePrint, count) => {
    const html = await buildExportHtml({ content: '# A\n\n`</script>` and ünïcode', mode, nativePrint });
    const doc = page(html);
    const meta = doc.querySelectorAll('meta[http-equiv="Content-Security-Policy"]');
    expect(meta).toHaveLength(1);
    // Before any script, so that it applies to all of them.
    expect(html.indexOf('http-equiv="Content-Security-Policy"')).toBeLessThan(html.indexOf('<script'));
    const policy = meta[0].getAttribute('content')!;
    const scripts = [...doc.querySelectorAll('script')].map((script) => script.textContent ?? '');
    expect(scripts).toHaveLength(count);
    const scriptSources = policy.match(/script-src ([^;]*)/)![1].split(' ');
    expect(scriptSources).toEqual(scripts.map(hashOf));
    expect(policy).toContain("default-src 'none'");
    expect(policy).toContain('img-src data: blob:;');
    expect(policy).not.toMatch(/unsafe-inline'?[^;]*;[^;]*script|script-src[^;]*unsafe/);
  });
});

describe('front matter in the export', () => {
  it('is a table above the text, not a heading of the map nor text for find', async () => {
    const content = '---\ntitle: Install guide\nms.date: 01/02/2024\n---\n# Install\n\nSteps.\n';
    const doc = page(await buildExportHtml({ content, filePath: 'a.md', exportedAt: '2026-01-02T03:04:05.000Z' }));
    const rows = [...doc.querySelectorAll('[data-front-matter] tr')].map((row) =>
      [...row.children].map((cell) => cell.textContent),
    );
    expect(rows).toEqual([
      ['title', 'Install guide'],
      ['ms.date', '01/02/2024'],
    ]);
    expect([...doc.querySelectorAll('.export-map-link')].map((link) => link.textContent)).toEqual(['Install']);
    const blocks = [...doc.querySelectorAll('.markdown-body h1, .markdown-body h2, .markdown-body hr')];
    expect(blocks.map((block) => `${block.tagName} ${block.textContent}`)).toEqual(['H1 Install']);
    expect(sourceLinesJson(content)).toBe(JSON.stringify(['', '', '', '', '# Install', '', 'Steps.', '']));
  });
});

describe('sourceLinesJson', () => {
  it('cannot end the script element it stands in', () => {
    const json = sourceLinesJson('```html\r\n</script><script>alert(1)</script>\n```');
    expect(json).not.toContain('</script');
    expect(JSON.parse(json)).toEqual(['```html', '</script><script>alert(1)</script>', '```']);
  });
});
