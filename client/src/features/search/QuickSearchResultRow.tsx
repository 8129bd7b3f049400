import { FileText } from 'lucide-react';
import { memo, type CSSProperties } from 'react';
import type { QuickSearchResult } from './useQuickSearch';
import type { SearchQuery } from './quickSearch';
import { SnippetText } from './SnippetText';

interface QuickSearchResultRowProps {
  result: QuickSearchResult;
  index: number;
  selected: boolean;
  isOpen: boolean;
  query: SearchQuery | null;
  onHover: (index: number) => void;
  onOpen: (result: QuickSearchResult) => void;
}

function rowStyle(selected: boolean): CSSProperties {
  return {
    display: 'flex',
    gap: 10,
    width: '100%',
    textAlign: 'left',
    padding: '10px 12px',
    borderRadius: 'var(--radius-xs)',
    border: `1px solid ${selected ? 'var(--accent)' : 'transparent'}`,
    background: selected ? 'var(--accent-soft)' : 'transparent',
    color: 'var(--text-secondary)',
    cursor: 'pointer',
  };
}

const clip: CSSProperties = { overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' };

export const QuickSearchResultRow = memo(function QuickSearchResultRow({
  result,
  index,
  selected,
  isOpen,
  query,
  onHover,
  onOpen,
}: QuickSearchResultRowProps) {
  return (
    <button
      type="button"
      data-quick-search-index={index}
      aria-selected={selected}
      style={rowStyle(selected)}
      onMouseEnter={() => onHover(index)}
      onClick={() => onOpen(result)}
    >
      <FileText size={16} aria-hidden style={{ flex: '0 0 auto', marginTop: 2, color: 'var(--accent)' }} />
      <span style={{ display: 'flex', flexDirection: 'column', gap: 3, minWidth: 0, flex: 1 }}>
        <span style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
          <span style={{ ...clip, fontWeight: 600, color: 'var(--text-primary)' }}>{result.title}</span>
          {isOpen && (
            <span
              style={{
                fontSize: 10,
                fontWeight: 600,
                padding: '1px 7px',
                borderRadius: 'var(--radius-pill)',
                background: 'var(--accent-soft)',
                color: 'var(--accent)',
                whiteSpace: 'nowrap',
              }}
            >
              Open now
            </span>
          )}
        </span>
        <span style={{ ...clip, fontFamily: 'var(--font-mono)', fontSize: 11, color: 'var(--text-muted)' }}>
          {result.path}
        </span>
        <span style={{ ...clip, fontSize: 11, color: 'var(--text-faint)' }}>{result.locationLabel}</span>
        <span style={{ fontSize: 12, lineHeight: 1.5, overflowWrap: 'anywhere' }}>
          <SnippetText snippet={result.matchSnippet} query={query} />
        </span>
      </span>
    </button>
  );
});
