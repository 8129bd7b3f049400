import type { CSSProperties, ReactNode } from 'react';
import type { DiagramRendering } from '../../../lib/diagrams/diagramRendering';

const UNRENDERED_STYLE: CSSProperties = { margin: '4px 0 20px' };
const NOTICE_STYLE: CSSProperties = {
  marginBottom: 10,
  padding: '12px 14px',
  borderRadius: 10,
  border: '1px solid var(--status-fail-soft)',
  background: 'var(--status-fail-soft)',
  color: 'var(--text-primary)',
};
const SOURCE_STYLE: CSSProperties = {
  margin: 0,
  padding: 16,
  borderRadius: 8,
  border: '1px solid var(--border)',
  background: 'var(--code-bg)',
  color: 'var(--markdown-code)',
  fontFamily: 'var(--font-mono)',
  fontSize: 13,
  lineHeight: 1.6,
  overflowX: 'auto',
};

export const STATIC_FRAME_STYLE: CSSProperties = {
  margin: '4px 0 20px',
  padding: '18px 18px 14px',
  borderRadius: 12,
  border: '1px solid var(--border)',
  background: 'var(--bg-elevated)',
  overflowX: 'auto',
};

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
export function StaticDiagramBlock({ stateAttribute, noticePrefix, source, rendering, rendered }: StaticDiagramBlockProps) {
  if (source.trim() === '') return null;
  if (rendering?.svg) return <>{rendered(rendering.svg)}</>;
  const error = rendering?.error;
  const state = { [stateAttribute]: error ? 'error' : 'fallback' };
  return (
    <div {...state} style={UNRENDERED_STYLE}>
      {error && (
        <div role="status" style={NOTICE_STYLE}>
          {noticePrefix}
          {error}
        </div>
      )}
      <pre style={SOURCE_STYLE}>
        <code>{source}</code>
      </pre>
    </div>
  );
}
