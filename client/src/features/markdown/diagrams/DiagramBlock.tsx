import { lazy, Suspense } from 'react';
import { DIAGRAM_BOX_STYLE, DIAGRAM_STATUS_STYLE } from './DiagramFailure';
import { DiagramErrorBoundary } from './DiagramErrorBoundary';
import { DrawioDiagram } from './DrawioDiagram';
import { MermaidDiagram } from './MermaidDiagram';

// React Flow comes with the first flow block, as a chunk of its own.
const ProcessFlowDiagram = lazy(() =>
  import('./ProcessFlowDiagram').then((module) => ({ default: module.ProcessFlowDiagram })),
);

export const DIAGRAM_LANGUAGES = new Set(['mermaid', 'flow', 'drawio']);

export function DiagramBlock({ language, text, theme }: { language: string; text: string; theme: string }) {
  return (
    <DiagramErrorBoundary source={text}>
      {language === 'mermaid' && <MermaidDiagram chart={text} theme={theme} />}
      {language === 'drawio' && <DrawioDiagram xml={text} theme={theme} />}
      {language === 'flow' && (
        <Suspense
          fallback={<div style={{ ...DIAGRAM_BOX_STYLE, ...DIAGRAM_STATUS_STYLE }}>Rendering flow diagram...</div>}
        >
          <ProcessFlowDiagram definition={text} />
        </Suspense>
      )}
    </DiagramErrorBoundary>
  );
}
