import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { LightboxProvider } from '../lightbox/LightboxProvider';
import { MarkdownContent } from '../MarkdownContent';

vi.mock('./mermaidRender', () => ({
  renderMermaid: vi.fn(async (_id: string, chart: string, theme: string) => {
    if (chart.includes('broken')) throw new Error('Parse error on line 2');
    return {
      svg: `<svg data-theme-used="${theme}" width="100%" style="max-width: 249px;"><text>${chart.trim()}</text></svg>`,
    };
  }),
}));

function renderDocument(content: string, theme = 'dark') {
  return render(
    <LightboxProvider>
      <MarkdownContent activeProjectId="p1" basePath="README.md" content={content} theme={theme} staticMode={false} />
    </LightboxProvider>,
  );
}

const fence = (language: string, text: string) => `\`\`\`${language}\n${text}\n\`\`\`\n`;

describe('diagram blocks', () => {
  it('shows a broken Mermaid block’s error in its place and renders the blocks after it', async () => {
    const { container } = renderDocument(
      `${fence('mermaid', 'graph TD\nbroken -->')}\n${fence('mermaid', 'graph TD\nA --> B')}\n${fence('mermaid', '   ')}\nAfter.`,
    );
    await waitFor(() => expect(container.querySelector('[data-mermaid-state="ready"]')).not.toBeNull());
    expect(container.querySelector('[data-mermaid-state="error"]')).toHaveTextContent(
      'Mermaid diagram unavailable: Parse error on line 2',
    );
    expect(container.querySelector('[data-mermaid-state="error"] code')).toHaveTextContent('broken -->');
    expect(container.querySelectorAll('[data-mermaid-state]')).toHaveLength(2);
    expect(screen.getByText('After.')).toBeInTheDocument();
  });

  it('renders again in the new theme', async () => {
    const { container, rerender } = renderDocument(fence('mermaid', 'graph TD\nA --> B'));
    await waitFor(() => expect(container.querySelector('svg')).toHaveAttribute('data-theme-used', 'dark'));
    rerender(
      <LightboxProvider>
        <MarkdownContent
          activeProjectId="p1"
          basePath="README.md"
          content={fence('mermaid', 'graph TD\nA --> B')}
          theme="vintage"
        />
      </LightboxProvider>,
    );
    await waitFor(() => expect(container.querySelector('svg')).toHaveAttribute('data-theme-used', 'vintage'));
  });

  it('keeps a failing flow block to itself', async () => {
    renderDocument(`${fence('flow', '# nothing but a comment')}\nStill here.`);
    // The flow renderer is a chunk of its own, imported on first use.
    expect(
      await screen.findByText('Flow diagram error: No nodes found in flow definition.', undefined, { timeout: 10000 }),
    ).toBeInTheDocument();
    expect(screen.getByText('Still here.')).toBeInTheDocument();
  });
});

describe('draw.io blocks', () => {
  it('render every time the document is shown, with a viewer loaded before', async () => {
    const created: Element[] = [];
    (window as { GraphViewer?: unknown }).GraphViewer = {
      createViewerForElement: (element: Element, done?: (viewer: object) => void) => {
        created.push(element);
        element.innerHTML = '<svg width="40" height="30"></svg>';
        done?.({});
      },
    };
    const { resetDrawioViewerLoad } = await import('./drawioViewer');
    resetDrawioViewerLoad();
    try {
      const block = fence('drawio', '<mxfile><diagram>x</diagram></mxfile>');
      for (let shown = 1; shown <= 3; shown += 1) {
        const { container, unmount } = renderDocument(`${block}\nText ${shown}.`);
        await waitFor(() => expect(container.querySelector('[data-drawio-state="ready"] svg')).not.toBeNull());
        expect(screen.getByRole('button', { name: 'Expand diagram' })).toBeInTheDocument();
        unmount();
        // Leaving the document takes the diagram with it.
        expect(created[created.length - 1].childElementCount).toBe(0);
      }
      expect(created).toHaveLength(3);
    } finally {
      delete (window as { GraphViewer?: unknown }).GraphViewer;
      resetDrawioViewerLoad();
    }
  });
});

describe('lightbox', () => {
  it('opens an image, zooms within its limits, keeps focus inside and closes on Escape', async () => {
    const { container } = renderDocument('![Logo](img/logo.png)');
    fireEvent.click(container.querySelector('.md-zoomable')!);
    const dialog = screen.getByRole('dialog', { name: 'Logo' });
    expect(dialog.querySelector('img')).toHaveAttribute('alt', 'Logo');
    const zoomIn = screen.getByRole('button', { name: 'Zoom in' });
    for (let i = 0; i < 4; i++) fireEvent.click(zoomIn);
    expect(dialog.querySelector('.md-lightbox-zoom-level')).toHaveTextContent('200%');
    expect(dialog.querySelector('.md-lightbox-zoom-wrap')).toHaveStyle({ width: '200%' });
    for (let i = 0; i < 8; i++) fireEvent.keyDown(document, { key: '-' });
    expect(dialog.querySelector('.md-lightbox-zoom-level')).toHaveTextContent('50%');
    expect(screen.getByRole('button', { name: 'Zoom out' })).toBeDisabled();
    fireEvent.keyDown(document, { key: '=' });
    expect(dialog.querySelector('.md-lightbox-zoom-level')).toHaveTextContent('75%');

    expect(screen.getByRole('button', { name: 'Close' })).toHaveFocus();
    fireEvent.keyDown(dialog, { key: 'Tab', shiftKey: true });
    expect(zoomIn).toHaveFocus();
    fireEvent.keyDown(dialog, { key: 'Tab' });
    expect(screen.getByRole('button', { name: 'Close' })).toHaveFocus();

    fireEvent.click(dialog.querySelector('.md-lightbox-content')!);
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    act(() => {
      fireEvent.keyDown(document, { key: 'Escape' });
    });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('lets a Mermaid diagram fill the zoom area, while the page keeps its natural width', async () => {
    const { container } = renderDocument(fence('mermaid', 'graph TD\nA --> B'));
    await waitFor(() => expect(container.querySelector('[data-mermaid-state="ready"]')).not.toBeNull());
    fireEvent.click(container.querySelector('[data-mermaid-state="ready"]')!);
    const dialog = screen.getByRole('dialog', { name: 'Mermaid diagram' });
    expect(dialog.querySelector<SVGSVGElement>('.md-lightbox-zoom-wrap svg')!.style.maxWidth).toBe('');
    expect(container.querySelector<SVGSVGElement>('.markdown-body svg, svg')!.style.maxWidth).toBe('249px');
  });

  it('closes on a click on the surround', () => {
    const { container } = renderDocument('![](a.png)');
    fireEvent.click(container.querySelector('.md-zoomable')!);
    fireEvent.click(screen.getByRole('dialog', { name: 'Expanded view' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
