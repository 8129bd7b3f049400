import type { DiagramRendering } from './diagramRendering';
import type { HastElement } from '../markdownText';
import type { DiagramKind, MarkdownRenderState } from '../MarkdownRenderContext';
import { StaticDrawioBlock, StaticFlowBlock, StaticMermaidBlock } from './StaticDiagrams';

/** The i-th block of a kind gets the i-th rendering of that kind; a block rendered twice keeps its own. */
export function nextDiagramRendering(
  render: MarkdownRenderState,
  kind: DiagramKind,
  node: HastElement | undefined,
): DiagramRendering | null {
  let index = node ? render.diagramIndexes.get(node) : undefined;
  if (index === undefined) {
    index = render.diagramCounts[kind]++;
    if (node) render.diagramIndexes.set(node, index);
  }
  return render.diagramRenderings[kind][index] ?? null;
}

export function StaticDiagram({
  kind,
  text,
  rendering,
}: {
  kind: DiagramKind;
  text: string;
  rendering: DiagramRendering | null;
}) {
  if (kind === 'mermaid') return <StaticMermaidBlock chart={text} rendering={rendering} />;
  if (kind === 'drawio') return <StaticDrawioBlock xml={text} rendering={rendering} />;
  return <StaticFlowBlock definition={text} rendering={rendering} />;
}
