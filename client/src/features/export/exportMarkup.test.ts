import { describe, expect, it } from 'vitest';
import { buildHeadingTree } from '../markdown/headings/headingMap';
import { extractHeadings } from '../markdown/headings/headings';
import { escapeHtml, escapeHtmlAttribute, renderDocumentMapHtml } from './exportMarkup';

describe('export markup', () => {
  it('escapes text and attributes', () => {
    expect(escapeHtml(`<a href="x">&'`)).toBe(`&lt;a href=&quot;x&quot;&gt;&amp;'`);
    expect(escapeHtmlAttribute(`it's`)).toBe('it&#39;s');
    expect(escapeHtml(undefined)).toBe('');
  });

  it('nests the map like the headings and shows their text literally', () => {
    const tree = buildHeadingTree(extractHeadings('# Q&A "quoted"\n\n## Setup\n\n### Deep\n\n## Use'));
    const holder = document.createElement('div');
    holder.innerHTML = renderDocumentMapHtml(tree);
    const links = [...holder.querySelectorAll('button.export-map-link')];
    expect(links.map((link) => [link.getAttribute('data-heading-link'), link.textContent])).toEqual([
      ['q-and-a-quoted', 'Q&A "quoted"'],
      ['setup', 'Setup'],
      ['deep', 'Deep'],
      ['use', 'Use'],
    ]);
    expect(holder.querySelectorAll(':scope > .export-map-node')).toHaveLength(1);
    expect(holder.querySelector('[data-heading-level="3"]')!.parentElement).toHaveClass('export-map-children');
    expect(renderDocumentMapHtml([])).toBe('<div class="export-map-empty">No headings found in this document.</div>');
  });
});
