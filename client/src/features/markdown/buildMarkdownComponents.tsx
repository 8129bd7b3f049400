import type { Components } from 'react-markdown';
import { CodeBlock } from './code/CodeBlock';
import { InlineCode } from './code/InlineCode';
import { MarkdownImage } from './MarkdownImage';
import { MarkdownAnchor } from './MarkdownLink';
import { makeHeading } from './headings/MarkdownHeading';

// The element renderers read the render's options from MarkdownRenderContext, so the map itself
// never changes and React keeps the rendered elements across renders. Paragraphs, lists, quotes,
// rules and tables are plain elements with classes (rehypeBlockClasses and the stylesheet).
const MARKDOWN_COMPONENTS: Components = {
  h1: makeHeading('h1'),
  h2: makeHeading('h2'),
  h3: makeHeading('h3'),
  h4: makeHeading('h4'),
  a: MarkdownAnchor,
  img: MarkdownImage,
  code: InlineCode,
  pre: CodeBlock,
};

export function buildMarkdownComponents(): Components {
  return MARKDOWN_COMPONENTS;
}
