import type { CSSProperties, HTMLAttributes } from 'react';

const BLOCK_STYLE: CSSProperties = { margin: '4px 0 20px' };
const NOTICE_STYLE: CSSProperties = {
  marginBottom: 10,
  padding: '12px 14px',
  borderRadius: 10,
  border: '1px solid var(--status-fail-soft)',
  background: 'var(--status-fail-soft)',
  color: 'var(--text-primary)',
  fontSize: 13,
  // Parser messages point at the fault with a caret on a line of their own.
  whiteSpace: 'pre-wrap',
  overflowWrap: 'anywhere',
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

interface DiagramFailureProps extends HTMLAttributes<HTMLDivElement> {
  /** Why the diagram is not drawn; without one only the source shows. */
  message?: string;
  source: string;
}

/** A diagram that is not drawn: why, above its source. */
export function DiagramFailure({ message, source, ...rest }: DiagramFailureProps) {
  return (
    <div {...rest} style={BLOCK_STYLE}>
      {message && (
        <div role="status" style={NOTICE_STYLE}>
          {message}
        </div>
      )}
      <pre style={SOURCE_STYLE}>
        <code>{source}</code>
      </pre>
    </div>
  );
}

export const DIAGRAM_BOX_STYLE: CSSProperties = {
  position: 'relative',
  margin: '4px 0 20px',
  padding: '18px 18px 14px',
  borderRadius: 12,
  border: '1px solid var(--border)',
  background: 'var(--bg-elevated)',
  overflowX: 'auto',
};

export const DIAGRAM_STATUS_STYLE: CSSProperties = {
  color: 'var(--text-muted)',
  fontFamily: 'var(--font-mono)',
  fontSize: 12,
  textTransform: 'uppercase',
  marginBottom: 8,
};

export const errorMessage = (error: unknown, fallback: string) =>
  error instanceof Error && error.message ? error.message : typeof error === 'string' && error ? error : fallback;
