import { useContext, type JSX, type ReactNode } from 'react';
import type { ExtraProps } from 'react-markdown';
import { uniqueSlug } from './headings';
import { childrenText } from '../markdownText';
import { ChunkLineOffsetContext, useMarkdownRender } from '../MarkdownRenderContext';

type HeadingTag = 'h1' | 'h2' | 'h3' | 'h4';
type HeadingProps = JSX.IntrinsicElements[HeadingTag] & ExtraProps;

// The look comes from the classes md-h1 to md-h4 of the stylesheet.

function headingText(children: ReactNode): string {
  return childrenText(children).replace(/\s+/g, ' ').trim();
}

export function makeHeading(Tag: HeadingTag) {
  const ownClass = `md-${Tag}`;
  function MarkdownHeading({ node, children, id: _id, style: _style, className, ...rest }: HeadingProps) {
    const render = useMarkdownRender();
    const lineOffset = useContext(ChunkLineOffsetContext);
    const chunkLine = node?.position?.start.line;
    const line = chunkLine !== undefined ? chunkLine + lineOffset : undefined;
    let id = line !== undefined ? render.headingIdsByLine.get(line) : undefined;
    if (id === undefined) {
      // By place in the source: a chunk that leaves the page and is parsed again has new nodes.
      const key = line !== undefined ? `${line}:${node?.position?.start.column ?? 0}` : node;
      const known = key ? render.fallbackIds.get(key) : undefined;
      id = known ?? uniqueSlug(headingText(children), render.slugCounts);
      if (key && known === undefined) render.fallbackIds.set(key, id);
    }
    return (
      <Tag
        {...rest}
        id={id}
        className={className ? `${className} ${ownClass}` : ownClass}
        data-doc-heading="true"
        data-heading-id={id}
      >
        {children}
      </Tag>
    );
  }
  MarkdownHeading.displayName = `MarkdownHeading(${Tag})`;
  return MarkdownHeading;
}
