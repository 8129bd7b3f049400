import type { CSSProperties, HTMLAttributes } from 'react';

const BLOCK_STYLE: CSSProperties = { margin: '4px 0 20px' };
const STATUS_STYLE: CSSProperties = {
  padding: '8px 12px',
  borderRadius: '8px 8px 0 0',
  background: 'var(--status-fail-soft)',
  color: 'var(--status-fail)',
  fontSize: 13,
  // Parser messages point at the fault with a caret on a line of their own.
  whiteSpace: 'pre-wrap',
  overflowWrap: 'anywhere',
};
const PRE_STYLE: CSSProperties = {
  margin: 0,
  padding: 16,
  background: 'var(--code-bg)',
  border: '1px solid var(--border)',
  borderRadius: '0 0 8px 8px',
  overflowX: 'auto',
  fontSize: 13,
  lineHeight: 1.6,
};

interface DiagramFailureProps extends HTMLAttributes<HTMLDivElement> {
  message: string;
  source: string;
}

/** A diagram that could not be drawn: why, above its source. */
export function DiagramFailure({ message, source, ...rest }: DiagramFailureProps) {
  return (
    <div {...rest} style={BLOCK_STYLE}>
      <div role="status" style={STATUS_STYLE}>
        {message}
      </div>
      <pre style={PRE_STYLE}>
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
