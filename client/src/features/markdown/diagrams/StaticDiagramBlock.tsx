import type { CSSProperties, ReactNode } from 'react';
import type { DiagramRendering } from './diagramRendering';
import { DIAGRAM_BOX_STYLE, DiagramFailure } from './DiagramFailure';

// The exported page frames its diagrams like the live ones.
export const STATIC_FRAME_STYLE: CSSProperties = DIAGRAM_BOX_STYLE;

interface StaticDiagramBlockProps {
  /** The state attribute's name: data-mermaid-state, data-drawio-state or data-flow-state. */
  stateAttribute: string;
  noticePrefix: string;
  source: string;
  rendering: DiagramRendering | null | undefined;
  /** The markup of a rendered block. */
  rendered: (svg: string) => ReactNode;
}

// A diagram of the exported page: its pre-rendered SVG, or its source with the reason.
export function StaticDiagramBlock({
  stateAttribute,
  noticePrefix,
  source,
  rendering,
  rendered,
}: StaticDiagramBlockProps) {
  if (source.trim() === '') return null;
  if (rendering?.svg) return <>{rendered(rendering.svg)}</>;
  const error = rendering?.error;
  const state = { [stateAttribute]: error ? 'error' : 'fallback' };
  return <DiagramFailure {...state} message={error ? `${noticePrefix}${error}` : undefined} source={source} />;
}
