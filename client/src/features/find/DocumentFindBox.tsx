import { ChevronDown, ChevronUp, X } from 'lucide-react';
import type { RefObject } from 'react';

export interface FindMatch {
  key: string;
  lineNumber: number;
  start: number;
  end: number;
  matchText: string;
  snippet: string;
}

interface DocumentFindBoxProps {
  query: string;
  onQueryChange: (text: string) => void;
  matches: FindMatch[];
  activeIndex: number;
  onSelectMatch?: (index: number) => void;
  onStepMatch?: (direction: 1 | -1) => void;
  inputRef?: RefObject<HTMLInputElement>;
}

function statusLine(blank: boolean, count: number, activeIndex: number): string {
  if (blank) return 'Type to highlight matches in this file.';
  if (count === 0) return 'No matches in this document.';
  return `${activeIndex + 1} of ${count} matches`;
}

export function DocumentFindBox({
  query,
  onQueryChange,
  matches,
  activeIndex,
  onSelectMatch,
  onStepMatch,
  inputRef,
}: DocumentFindBoxProps) {
  const blank = query.trim() === '';
  const none = matches.length === 0;
  return (
    <div className="document-find">
      <div className="document-map-caption">Find in document</div>
      <div className="document-find-field">
        <input
          ref={inputRef}
          type="text"
          value={query}
          placeholder="Keyword or phrase"
          aria-label="Find in document"
          onChange={(event) => onQueryChange(event.target.value)}
        />
        {!blank && (
          <button type="button" aria-label="Clear document search" onClick={() => onQueryChange('')}>
            <X size={13} aria-hidden />
          </button>
        )}
      </div>
      <div className="document-find-status">
        <span>{statusLine(blank, matches.length, activeIndex)}</span>
        <button type="button" aria-label="Previous match" disabled={none} onClick={() => onStepMatch?.(-1)}>
          <ChevronUp size={13} aria-hidden />
        </button>
        <button type="button" aria-label="Next match" disabled={none} onClick={() => onStepMatch?.(1)}>
          <ChevronDown size={13} aria-hidden />
        </button>
      </div>
      {!blank && (
        <div className="document-find-matches">
          {none ? (
            <p className="document-map-empty">Try a different word or phrase.</p>
          ) : (
            matches.map((match, index) => (
              <button
                type="button"
                key={match.key}
                className={`document-find-match${index === activeIndex ? ' document-find-match--active' : ''}`}
                onClick={() => onSelectMatch?.(index)}
              >
                <span className="document-find-line">Line {match.lineNumber}</span>
                <span className="document-find-snippet">{match.snippet}</span>
              </button>
            ))
          )}
        </div>
      )}
    </div>
  );
}
