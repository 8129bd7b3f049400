import type { CSSProperties, JSX } from 'react';
import type { Components, ExtraProps } from 'react-markdown';
import { CodeBlock } from './CodeBlock';
import { InlineCode } from './InlineCode';
import { MarkdownImage } from './MarkdownImage';
import { MarkdownAnchor } from './MarkdownLink';
import { makeHeading } from './MarkdownHeading';

type Props<Tag extends keyof JSX.IntrinsicElements> = JSX.IntrinsicElements[Tag] & ExtraProps;

const TABLE_WRAP_STYLE: CSSProperties = { overflowX: 'auto', marginBottom: 20 };
const TABLE_STYLE: CSSProperties = { width: '100%', borderCollapse: 'collapse', fontSize: 13 };
const TH_STYLE: CSSProperties = {
  background: 'var(--bg-elevated)',
  fontWeight: 600,
  padding: '8px 12px',
  textAlign: 'left',
  whiteSpace: 'nowrap',
  borderBottom: '1px solid var(--border)',
};
const TD_STYLE: CSSProperties = { padding: '7px 12px', borderBottom: '1px solid var(--border)', verticalAlign: 'top' };
const BLOCKQUOTE_STYLE: CSSProperties = {
  borderLeft: '3px solid var(--accent)',
  paddingLeft: 12,
  margin: '16px 0',
  color: 'var(--text-secondary)',
  fontStyle: 'italic',
};
const LIST_STYLE: CSSProperties = { paddingLeft: 24, marginBottom: 16, lineHeight: 1.7 };
const PARAGRAPH_STYLE: CSSProperties = { marginBottom: 14, lineHeight: 1.75 };
const RULE_STYLE: CSSProperties = { border: 'none', borderTop: '1px solid var(--border)', margin: '24px 0' };

function Table({ node: _node, ...rest }: Props<'table'>) {
  return (
    <div className="md-table-wrap" style={TABLE_WRAP_STYLE}>
      <table {...rest} style={TABLE_STYLE} />
    </div>
  );
}

// Alignment from the table's delimiter row arrives as a style of its own.
function Th({ node: _node, style, ...rest }: Props<'th'>) {
  return <th {...rest} style={{ ...TH_STYLE, ...style }} />;
}

function Td({ node: _node, style, ...rest }: Props<'td'>) {
  return <td {...rest} style={{ ...TD_STYLE, ...style }} />;
}

function Blockquote({ node: _node, ...rest }: Props<'blockquote'>) {
  return <blockquote {...rest} style={BLOCKQUOTE_STYLE} />;
}

const TASK_LIST_STYLE: CSSProperties = { ...LIST_STYLE, paddingLeft: 4, listStyle: 'none' };

function Ul({ node: _node, className, ...rest }: Props<'ul'>) {
  const taskList = className?.split(' ').includes('contains-task-list');
  return <ul {...rest} className={className} style={taskList ? TASK_LIST_STYLE : LIST_STYLE} />;
}

function Ol({ node: _node, ...rest }: Props<'ol'>) {
  return <ol {...rest} style={LIST_STYLE} />;
}

function Paragraph({ node: _node, ...rest }: Props<'p'>) {
  return <p {...rest} style={PARAGRAPH_STYLE} />;
}

function Rule({ node: _node, ...rest }: Props<'hr'>) {
  return <hr {...rest} style={RULE_STYLE} />;
}

// The element renderers read the render's options from MarkdownRenderContext, so the map itself
// never changes and React keeps the rendered elements across renders.
const MARKDOWN_COMPONENTS: Components = {
  h1: makeHeading('h1'),
  h2: makeHeading('h2'),
  h3: makeHeading('h3'),
  h4: makeHeading('h4'),
  a: MarkdownAnchor,
  img: MarkdownImage,
  code: InlineCode,
  pre: CodeBlock,
  table: Table,
  th: Th,
  td: Td,
  blockquote: Blockquote,
  ul: Ul,
  ol: Ol,
  p: Paragraph,
  hr: Rule,
};

export function buildMarkdownComponents(): Components {
  return MARKDOWN_COMPONENTS;
}
