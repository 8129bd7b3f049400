import { useMemo, useRef, type CSSProperties } from 'react';

interface SourcePaneProps {
  text: string;
  lineCount: number;
  fill: boolean;
  textareaRef: React.RefObject<HTMLTextAreaElement>;
  onChange: (text: string) => void;
}

// The text's line height in pixels (13 px at 1.7); the 12 px gutter numbers use the same pixel
// height, or they would drift away from their lines.
const LINE_HEIGHT = '22.1px';

const paneStyle: CSSProperties = {
  display: 'flex',
  minHeight: '72vh',
  borderRadius: 'var(--radius-sm)',
  border: '1px solid var(--border)',
  background: 'var(--editor-shell-bg)',
  overflow: 'hidden',
};

const gutterStyle: CSSProperties = {
  flex: '0 0 56px',
  width: 56,
  overflow: 'hidden',
  padding: '18px 10px 18px 0',
  boxSizing: 'border-box',
  background: 'var(--editor-gutter-bg)',
  color: 'var(--editor-gutter-text)',
  borderRight: '1px solid var(--border)',
  fontFamily: 'var(--font-mono)',
  fontSize: 12,
  lineHeight: LINE_HEIGHT,
  textAlign: 'right',
  userSelect: 'none',
  whiteSpace: 'pre',
};

const textareaStyle: CSSProperties = {
  flex: 1,
  minWidth: 0,
  margin: 0,
  border: 'none',
  outline: 'none',
  resize: 'none',
  padding: '18px 20px',
  background: 'transparent',
  color: 'var(--text-primary)',
  caretColor: 'var(--accent)',
  fontFamily: 'var(--font-mono)',
  fontSize: 13,
  lineHeight: LINE_HEIGHT,
  tabSize: 2,
  whiteSpace: 'pre',
  overflow: 'auto',
};

/** The text area with its line-number gutter, which scrolls along with the text. */
export function SourcePane({ text, lineCount, fill, textareaRef, onChange }: SourcePaneProps) {
  const gutterRef = useRef<HTMLDivElement>(null);
  const numbers = useMemo(
    () => Array.from({ length: lineCount }, (_, index) => index + 1).join('\n'),
    [lineCount],
  );
  return (
    <div style={fill ? { ...paneStyle, minHeight: 0, height: '100%' } : paneStyle}>
      <div ref={gutterRef} style={gutterStyle} aria-hidden>
        {numbers}
      </div>
      <textarea
        ref={textareaRef}
        aria-label="Markdown source"
        value={text}
        spellCheck={false}
        wrap="off"
        style={textareaStyle}
        onChange={(event) => onChange(event.target.value)}
        onScroll={(event) => {
          if (gutterRef.current) gutterRef.current.scrollTop = event.currentTarget.scrollTop;
        }}
      />
    </div>
  );
}
