import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import type { DiagramRendering } from './diagramRendering';
import { MarkdownContent } from '../MarkdownContent';

type Renderings = Partial<Record<'mermaidRenderings' | 'flowRenderings' | 'drawioRenderings', DiagramRendering[]>>;

const fence = (language: string, text: string) => `\`\`\`${language}\n${text}\n\`\`\`\n\n`;

function staticPage(content: string, renderings: Renderings = {}) {
  const markup = renderToStaticMarkup(
    <MarkdownContent activeProjectId="p1" basePath="doc.md" content={content} staticMode {...renderings} />,
  );
  const holder = document.createElement('div');
  holder.innerHTML = markup;
  return holder;
}

describe('static diagram blocks', () => {
  it('hands each block the rendering of its kind by position', () => {
    const page = staticPage(
      fence('mermaid', 'graph TD\nA-->B') +
        fence('flow', 'A --> B') +
        fence('mermaid', 'graph TD\nC-->D') +
        fence('mermaid', 'broken'),
      {
        mermaidRenderings: [{ svg: '<svg id="m0"></svg>' }, { error: 'Parse error' }],
        flowRenderings: [{ svg: '<svg id="f0"></svg>' }],
      },
    );
    const mermaid = [...page.querySelectorAll('[data-mermaid-state]')];
    expect(mermaid.map((block) => block.getAttribute('data-mermaid-state'))).toEqual(['ready', 'error', 'fallback']);
    expect(mermaid[0]).toHaveAttribute('data-zoomable', 'true');
    expect(mermaid[0]).toHaveAttribute('data-zoomable-alt', 'Mermaid diagram');
    expect(mermaid[0].querySelector('svg#m0')).not.toBeNull();
    expect(mermaid[1]).toHaveTextContent('Mermaid diagram unavailable: Parse error');
    expect(mermaid[2].querySelector('[role="status"]')).toBeNull();
    expect(mermaid[2].querySelector('code')).toHaveTextContent('broken');

    const flow = page.querySelector('[data-flow-static-block="true"]')!;
    expect(flow.querySelector('[data-flow-static-svg] svg#f0')).not.toBeNull();
    expect(flow.querySelector('[data-flow-static-counter]')).toHaveTextContent('Step — / 0');
  });

  it('shows a draw.io block without rendering as its source and a blank block as nothing', () => {
    const page = staticPage(fence('drawio', '<mxfile/>') + fence('drawio', '   '));
    expect(
      [...page.querySelectorAll('[data-drawio-state]')].map((block) => block.getAttribute('data-drawio-state')),
    ).toEqual(['fallback']);
  });
});
