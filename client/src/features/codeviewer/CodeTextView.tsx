// The text view draws only the lines in view (and a margin), so a file of many thousands of lines
// scrolls as lightly as a short one.
import { useEffect, useState, type CSSProperties, type RefObject } from 'react';
import { CODE_LINE_HEIGHT, isLineInRanges, markMatchesInHtml, type LineMatch } from './codeViewer';
import type { LineRange } from './codeRefs';
import { CodeLine } from './CodeLine';
import { useViewportHeight } from './useViewportHeight';

const OVERSCAN_LINES = 30;
const CODE_PADDING = 8;

interface CodeTextViewProps {
  lines: readonly string[];
  /** Characters of the longest raw line, for the scrollable width. */
  longestLine: number;
  ranges: readonly LineRange[];
  matchesByLine: ReadonlyMap<number, LineMatch[]>;
  active: LineMatch | null;
  scrollRef: RefObject<HTMLDivElement>;
}

const CODE_STYLE: CSSProperties = {
  position: 'relative',
  fontFamily: 'var(--font-mono)',
  fontSize: 12.5,
  lineHeight: `${CODE_LINE_HEIGHT}px`,
  color: 'var(--markdown-code)',
};

export function CodeTextView({ lines, longestLine, ranges, matchesByLine, active, scrollRef }: CodeTextViewProps) {
  const [firstVisible, setFirstVisible] = useState(0);
  const viewport = useViewportHeight(scrollRef);
  useEffect(() => {
    const area = scrollRef.current;
    if (!area) return undefined;
    const onScroll = () => setFirstVisible(Math.floor(Math.max(0, area.scrollTop - CODE_PADDING) / CODE_LINE_HEIGHT));
    onScroll();
    area.addEventListener('scroll', onScroll, { passive: true });
    return () => area.removeEventListener('scroll', onScroll);
  }, [scrollRef]);

  const digits = Math.max(3, String(lines.length).length);
  const gutterWidth = `calc(${digits}ch + 26px)`;
  const first = Math.max(0, firstVisible - OVERSCAN_LINES);
  const last = Math.min(lines.length, firstVisible + Math.ceil(viewport / CODE_LINE_HEIGHT) + OVERSCAN_LINES);
  const rows = [];
  for (let index = first; index < last; index += 1) {
    const matches = matchesByLine.get(index);
    const html = matches
      ? markMatchesInHtml(lines[index], matches, active && active.line === index ? matches.indexOf(active) : -1)
      : lines[index];
    rows.push(
      <CodeLine
        key={index}
        html={html}
        lineNumber={index + 1}
        highlighted={isLineInRanges(index + 1, ranges)}
        gutterWidth={gutterWidth}
      />,
    );
  }
  return (
    <div
      className="code-viewer-code"
      style={{
        ...CODE_STYLE,
        height: lines.length * CODE_LINE_HEIGHT + 2 * CODE_PADDING,
        minWidth: `calc(${digits + longestLine}ch + 26px + 16px)`,
      }}
    >
      <div style={{ position: 'absolute', left: 0, right: 0, top: CODE_PADDING + first * CODE_LINE_HEIGHT }}>
        {rows}
      </div>
    </div>
  );
}
