import { useContext, type CSSProperties, type JSX, type ReactNode } from 'react';
import type { ExtraProps } from 'react-markdown';
import { uniqueSlug } from '../../lib/headings';
import { childrenText } from './markdownText';
import { ChunkLineOffsetContext, useMarkdownRender } from './MarkdownRenderContext';

type HeadingTag = 'h1' | 'h2' | 'h3' | 'h4';
type HeadingProps = JSX.IntrinsicElements[HeadingTag] & ExtraProps;

const SHARED: CSSProperties = { color: 'var(--text-primary)', scrollMarginTop: 24 };

const HEADING_STYLES: Record<HeadingTag, CSSProperties> = {
  h1: {
    ...SHARED,
    fontFamily: 'var(--font-display)',
    fontSize: 28,
    fontWeight: 700,
    borderBottom: '1px solid var(--border)',
    paddingBottom: 12,
    marginBottom: 20,
    marginTop: 32,
    lineHeight: 1.3,
  },
  h2: {
    ...SHARED,
    fontFamily: 'var(--font-display)',
    fontSize: 22,
    fontWeight: 600,
    borderBottom: '1px solid var(--border)',
    paddingBottom: 8,
    marginBottom: 16,
    marginTop: 28,
    lineHeight: 1.35,
  },
  h3: { ...SHARED, fontSize: 18, fontWeight: 600, marginBottom: 12, marginTop: 24 },
  h4: { ...SHARED, fontSize: 16, fontWeight: 600, marginBottom: 10, marginTop: 20 },
};

function headingText(children: ReactNode): string {
  return childrenText(children).replace(/\s+/g, ' ').trim();
}

export function makeHeading(Tag: HeadingTag) {
  function MarkdownHeading({ node, children, id: _id, style: _style, ...rest }: HeadingProps) {
    const render = useMarkdownRender();
    const lineOffset = useContext(ChunkLineOffsetContext);
    const chunkLine = node?.position?.start.line;
    const line = chunkLine !== undefined ? chunkLine + lineOffset : undefined;
    let id = line !== undefined ? render.headingIdsByLine.get(line) : undefined;
    if (id === undefined) {
      const known = node ? render.fallbackIds.get(node) : undefined;
      id = known ?? uniqueSlug(headingText(children), render.slugCounts);
      if (node && known === undefined) render.fallbackIds.set(node, id);
    }
    return (
      <Tag {...rest} id={id} data-doc-heading="true" data-heading-id={id} style={HEADING_STYLES[Tag]}>
        {children}
      </Tag>
    );
  }
  MarkdownHeading.displayName = `MarkdownHeading(${Tag})`;
  return MarkdownHeading;
}
