import { useContext, type CSSProperties, type JSX } from 'react';
import type { ExtraProps } from 'react-markdown';
import { InsideCodeBlockContext } from './MarkdownRenderContext';

type CodeProps = JSX.IntrinsicElements['code'] & ExtraProps;

const INLINE_STYLE: CSSProperties = {
  background: 'var(--bg-elevated)',
  fontFamily: 'var(--font-mono)',
  fontSize: '0.875em',
  padding: '2px 5px',
  borderRadius: 4,
};

export function InlineCode({ node: _node, className, children, ...rest }: CodeProps) {
  const insideBlock = useContext(InsideCodeBlockContext);
  if (insideBlock || className) {
    return (
      <code {...rest} className={className}>
        {children}
      </code>
    );
  }
  return (
    <code {...rest} style={INLINE_STYLE}>
      {children}
    </code>
  );
}
