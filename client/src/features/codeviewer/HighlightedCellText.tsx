import { memo } from 'react';
import { queryOccurrences } from './csvTable';

interface HighlightedCellTextProps {
  text: string;
  /** Trimmed and case-folded; empty for none. */
  query: string;
}

export const HighlightedCellText = memo(function HighlightedCellText({ text, query }: HighlightedCellTextProps) {
  const found = queryOccurrences(text, query);
  if (found.length === 0) return <>{text}</>;
  const pieces = [];
  let from = 0;
  for (const [start, end] of found) {
    if (start > from) pieces.push(text.slice(from, start));
    pieces.push(
      <mark key={start} className="csv-table-match">
        {text.slice(start, end)}
      </mark>,
    );
    from = end;
  }
  if (from < text.length) pieces.push(text.slice(from));
  return <>{pieces}</>;
});
