import { useContext, type JSX } from 'react';
import type { ExtraProps } from 'react-markdown';
import { parseCodeRef } from '../../codeviewer/codeRefs';
import { CodeRefCode } from '../../codeviewer/CodeRefCode';
import { childrenText } from '../markdownText';
import { InsideCodeBlockContext, MarkdownRenderContext } from '../MarkdownRenderContext';

type CodeProps = JSX.IntrinsicElements['code'] & ExtraProps;

// Plain inline code takes its look from the class md-code of the stylesheet.
export function InlineCode({ node: _node, className, children, ...rest }: CodeProps) {
  const insideBlock = useContext(InsideCodeBlockContext);
  const render = useContext(MarkdownRenderContext);
  if (insideBlock || className) {
    return (
      <code {...rest} className={className}>
        {children}
      </code>
    );
  }
  const onOpen = render?.onOpenCodeFile;
  if (onOpen && render.codeRefs.size > 0) {
    const ref = parseCodeRef(childrenText(children));
    const path = ref ? render.codeRefs.get(ref.path) : undefined;
    if (ref && path) {
      return (
        <CodeRefCode target={{ path, ranges: ref.ranges }} onOpen={onOpen}>
          {children}
        </CodeRefCode>
      );
    }
  }
  return (
    <code {...rest} className="md-code">
      {children}
    </code>
  );
}
