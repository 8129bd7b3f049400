// The diagrams of a document rendered beforehand for the exported page, one list per kind in the
// order in which that kind's blocks stand in the source.
import type { Mermaid } from 'mermaid';
import type { DiagramRendering } from '../markdown/diagrams/diagramRendering';
import {
  ensureSvgViewBox,
  loadDrawioViewer,
  renderDrawioViewer,
  type DrawioGraphViewer,
} from '../markdown/diagrams/drawioViewer';
import { flowDiagramSvg } from '../markdown/diagrams/flowDiagramSvg';
import { loadMermaid } from '../markdown/diagrams/mermaidLoader';
import { mermaidConfig } from '../markdown/diagrams/mermaidRender';

export type DiagramKind = 'mermaid' | 'drawio' | 'flow';

const failure = (error: unknown, fallback: string) => ({
  error: error instanceof Error && error.message ? error.message : fallback,
});

/** The bodies of the fenced blocks of that kind, in order (each keeps its final line break). */
export function findDiagramBlocks(content: string, kind: DiagramKind): string[] {
  const pattern = new RegExp('```' + kind + '[^\\n]*\\n([\\s\\S]*?)```', 'gi');
  return Array.from(content.matchAll(pattern), (match) => match[1]);
}

export function renderFlowsForExport({ content }: { content: string }): DiagramRendering[] {
  return findDiagramBlocks(content, 'flow').map(flowDiagramSvg);
}

export async function renderMermaidForExport(
  { content, theme = 'dark' }: { content: string; theme?: string },
  load: () => Promise<Mermaid> = loadMermaid,
): Promise<DiagramRendering[]> {
  const blocks = findDiagramBlocks(content, 'mermaid');
  if (blocks.length === 0) return [];
  // A failed load fails the export: the caller shows why.
  const mermaid = await load();
  mermaid.initialize(mermaidConfig(theme));
  return Promise.all(
    blocks.map((chart, i) =>
      mermaid.render(`mermaid-export-${i}`, chart).then(
        ({ svg }) => ({ svg }),
        (error: unknown) => failure(error, 'Unable to render Mermaid diagram.'),
      ),
    ),
  );
}

const MAX_LOOKS = 60;

function nextFrame(): Promise<void> {
  return new Promise((resolve) =>
    typeof requestAnimationFrame === 'function' ? requestAnimationFrame(() => resolve()) : setTimeout(resolve, 16),
  );
}

async function waitForSvg(container: HTMLElement): Promise<SVGSVGElement> {
  for (let look = 1; ; look++) {
    const svg = container.querySelector('svg');
    if (svg) return svg;
    if (look >= MAX_LOOKS) throw new Error('draw.io viewer did not produce an SVG in time.');
    await nextFrame();
  }
}

function fitSvg(svg: SVGSVGElement) {
  ensureSvgViewBox(svg);
  const width = Number((svg.getAttribute('viewBox') ?? '').split(' ')[2]);
  svg.removeAttribute('width');
  svg.removeAttribute('height');
  svg.setAttribute('preserveAspectRatio', 'xMidYMid meet');
  const maxWidth = width > 0 ? `max-width: ${Math.ceil(width)}px;` : '';
  svg.setAttribute('style', `width: 100%; height: auto; ${maxWidth} display: block; background-color: transparent;`);
}

export async function renderDrawioForExport(
  { content }: { content: string },
  load: () => Promise<DrawioGraphViewer> = loadDrawioViewer,
): Promise<DiagramRendering[]> {
  const blocks = findDiagramBlocks(content, 'drawio');
  if (blocks.length === 0) return [];
  if (typeof document === 'undefined' || !document.body) {
    return blocks.map(() => ({ error: 'draw.io export requires a browser environment.' }));
  }
  let viewer: DrawioGraphViewer;
  try {
    viewer = await load();
  } catch (error) {
    const failed = failure(error, 'Unable to load the draw.io viewer.');
    return blocks.map(() => failed);
  }
  const renderings: DiagramRendering[] = [];
  for (const xml of blocks) {
    const container = document.createElement('div');
    container.setAttribute('aria-hidden', 'true');
    container.setAttribute('style', 'position: absolute; left: -99999px; top: 0; width: 2000px; visibility: hidden;');
    document.body.appendChild(container);
    try {
      renderDrawioViewer(viewer, container, xml);
      const svg = await waitForSvg(container);
      fitSvg(svg);
      renderings.push({ svg: new XMLSerializer().serializeToString(svg) });
    } catch (error) {
      renderings.push(failure(error, 'Unable to render draw.io diagram.'));
    } finally {
      container.remove();
    }
  }
  return renderings;
}
