// A resolved file reference in a document: inline code that opens the code viewer at its lines.
import type { CSSProperties, KeyboardEvent, ReactNode } from 'react';
import type { CodeTarget } from './codeViewer';

interface CodeRefCodeProps {
  target: CodeTarget;
  onOpen: (target: CodeTarget) => void;
  children: ReactNode;
}

const CODE_REF_STYLE: CSSProperties = {
  background: 'var(--bg-elevated)',
  fontFamily: 'var(--font-mono)',
  fontSize: '0.875em',
  padding: '2px 5px',
  borderRadius: 4,
  color: 'var(--markdown-link)',
  cursor: 'pointer',
  textDecoration: 'underline dotted',
  textUnderlineOffset: 3,
};

export function CodeRefCode({ target, onOpen, children }: CodeRefCodeProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    onOpen(target);
  };
  return (
    <code
      role="link"
      tabIndex={0}
      className="md-code-ref"
      title={`Open ${target.path}`}
      data-code-path={target.path}
      style={CODE_REF_STYLE}
      onClick={() => onOpen(target)}
      onKeyDown={onKeyDown}
    >
      {children}
    </code>
  );
}
