import type { CSSProperties, JSX } from 'react';
import type { ExtraProps } from 'react-markdown';
import { prettyJson } from './jsonCode';
import { CopyCodeButton } from './CopyCodeButton';
import { DIAGRAM_LANGUAGES, DiagramBlock } from '../diagrams/DiagramBlock';
import { JsonCode } from './JsonCode';
import { codeLanguage, firstCodeChild, hastText } from '../markdownText';
import { InsideCodeBlockContext, useMarkdownRender, type DiagramKind } from '../MarkdownRenderContext';
import { nextDiagramRendering, StaticDiagram } from '../diagrams/StaticDiagram';

type PreProps = JSX.IntrinsicElements['pre'] & ExtraProps;

const ACCENT_18 = 'color-mix(in srgb, var(--accent) 9.4%, transparent)';
const ACCENT_33 = 'color-mix(in srgb, var(--accent) 20%, transparent)';
const ACCENT_44 = 'color-mix(in srgb, var(--accent) 26.7%, transparent)';

const PRE_STYLE: CSSProperties = {
  background: 'var(--code-bg)',
  padding: 16,
  overflowX: 'auto',
  fontSize: 13,
  lineHeight: 1.6,
  margin: 0,
};

function containerStyle(json: boolean): CSSProperties {
  return {
    position: 'relative',
    margin: '4px 0 20px',
    borderRadius: 8,
    border: `1px solid ${json ? ACCENT_44 : 'var(--border)'}`,
    overflow: 'hidden',
  };
}

function headerStyle(json: boolean): CSSProperties {
  return {
    padding: '6px 12px',
    fontFamily: 'var(--font-mono)',
    fontSize: 11,
    fontWeight: 600,
    textTransform: 'uppercase',
    color: 'var(--text-muted)',
    background: json ? ACCENT_18 : 'var(--bg-elevated)',
    borderBottom: `1px solid ${json ? ACCENT_33 : 'var(--border)'}`,
  };
}

// A block is JSON when it says so, or says nothing and looks like it; a block that names its
// own language (a TOML table, a JavaScript array) keeps that language.
export function isJsonBlock(language: string | null, text: string): boolean {
  if (language === 'json') return true;
  if (language !== null) return false;
  const trimmed = text.trim();
  return trimmed.startsWith('{') || trimmed.startsWith('[');
}

export function CodeBlock({ node, children, style: _style, ...rest }: PreProps) {
  const render = useMarkdownRender();
  const { includeCodeCopyButton, staticMode, theme } = render;
  const code = firstCodeChild(node);
  const source = code ?? node;
  const text = source ? hastText(source) : '';
  const language = codeLanguage(code);
  if (language !== null && DIAGRAM_LANGUAGES.has(language)) {
    const kind = language as DiagramKind;
    if (!staticMode) return <DiagramBlock language={kind} text={text} theme={theme} />;
    return <StaticDiagram kind={kind} text={text} rendering={nextDiagramRendering(render, kind, node)} />;
  }
  const json = isJsonBlock(language, text);
  const label = json ? 'json' : language;
  const shown = json ? prettyJson(text) : text;

  return (
    <div className={`md-code-block${json ? ' md-code-block--json' : ''}`} style={containerStyle(json)}>
      {label && (
        <div className="md-code-block-label" style={headerStyle(json)}>
          {label}
        </div>
      )}
      <pre {...rest} style={json ? { ...PRE_STYLE, paddingBottom: 40 } : PRE_STYLE}>
        {json ? (
          <JsonCode text={shown} />
        ) : (
          <InsideCodeBlockContext.Provider value={true}>{children}</InsideCodeBlockContext.Provider>
        )}
      </pre>
      {includeCodeCopyButton && <CopyCodeButton code={shown} />}
    </div>
  );
}
