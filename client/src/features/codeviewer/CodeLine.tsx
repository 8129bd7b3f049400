import { memo, type CSSProperties } from 'react';
import { CODE_LINE_HEIGHT } from './codeViewer';

interface CodeLineProps {
  /** Escaped, self-contained HTML of the line, find marks included. */
  html: string;
  lineNumber: number;
  highlighted: boolean;
  gutterWidth: string;
}

const ROW_STYLE: CSSProperties = { display: 'flex', height: CODE_LINE_HEIGHT, whiteSpace: 'pre' };
const NAMED_ROW_STYLE: CSSProperties = {
  ...ROW_STYLE,
  background: 'var(--accent-soft)',
  boxShadow: 'inset 3px 0 0 var(--accent-strong)',
};
const GUTTER_STYLE: CSSProperties = {
  flex: 'none',
  paddingRight: 16,
  textAlign: 'right',
  userSelect: 'none',
  WebkitUserSelect: 'none',
  boxSizing: 'border-box',
};

export const CodeLine = memo(function CodeLine({ html, lineNumber, highlighted, gutterWidth }: CodeLineProps) {
  return (
    <div
      data-line={lineNumber}
      data-highlighted={highlighted ? 'true' : undefined}
      style={highlighted ? NAMED_ROW_STYLE : ROW_STYLE}
    >
      <span
        className="code-viewer-gutter"
        aria-hidden="true"
        data-line-number={lineNumber}
        style={{
          ...GUTTER_STYLE,
          width: gutterWidth,
          color: highlighted ? 'var(--accent)' : 'var(--editor-gutter-text)',
        }}
      />
      {html === '' ? <br /> : <span dangerouslySetInnerHTML={{ __html: html }} />}
    </div>
  );
});
