import { useMemo, useRef, useState } from 'react';
import { WINDOWED_SOURCE_CHARS } from './sourceWindow';
import { gutterStyle, paneStyle, SOURCE_TEXTAREA_PROPS, textareaStyle, type SourcePaneProps } from './sourcePaneStyle';
import { WindowedSourcePane } from './WindowedSourcePane';

/** The text area with its line-number gutter, which scrolls along with the text. */
export function SourcePane(props: SourcePaneProps) {
  // A very long text in one text area holds the page for seconds on every key. Chosen once, so
  // that typing across the limit keeps the caret.
  const [windowed] = useState(() => props.text.length > WINDOWED_SOURCE_CHARS);
  return windowed ? <WindowedSourcePane {...props} /> : <WholeSourcePane {...props} />;
}

function WholeSourcePane({ text, lineCount, fill, textareaRef, onChange }: SourcePaneProps) {
  const gutterRef = useRef<HTMLDivElement>(null);
  const numbers = useMemo(() => Array.from({ length: lineCount }, (_, index) => index + 1).join('\n'), [lineCount]);
  return (
    <div style={fill ? { ...paneStyle, minHeight: 0, height: '100%' } : paneStyle}>
      <div ref={gutterRef} style={gutterStyle} aria-hidden>
        {numbers}
      </div>
      <textarea
        ref={textareaRef}
        {...SOURCE_TEXTAREA_PROPS}
        value={text}
        style={textareaStyle}
        onChange={(event) => onChange(event.target.value)}
        onScroll={(event) => {
          if (gutterRef.current) gutterRef.current.scrollTop = event.currentTarget.scrollTop;
        }}
      />
    </div>
  );
}
