import { CaseSensitive, Search, WholeWord } from 'lucide-react';
import { memo, useRef, type CSSProperties } from 'react';
import type { QuickSearch } from './useQuickSearch';
import { useMeasuredRows } from '../../shared/useMeasuredRows';
import { useQuickSearchPanel, type QuickSearchPanel } from './useQuickSearchPanel';
import { QUICK_SEARCH_LIMIT } from './quickSearch';
import { QuickSearchDetails } from './QuickSearchDetails';
import { QuickSearchResultRow } from './QuickSearchResultRow';

interface QuickSearchDialogProps {
  search: QuickSearch;
  /** The open document's path, badged "Open now" in the list. */
  openPath: string;
}

// A row of title, path, folder and a two-line snippet, until it is measured.
const RESULT_ROW_ESTIMATE = 110;

const overlayStyle: CSSProperties = {
  position: 'fixed',
  inset: 0,
  zIndex: 1100,
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'center',
  padding: 24,
  background: 'var(--overlay-strong)',
  backdropFilter: 'blur(10px)',
  WebkitBackdropFilter: 'blur(10px)',
};

const panelStyle: CSSProperties = {
  width: '100%',
  maxWidth: 980,
  height: 'min(78vh, 720px)',
  minHeight: 420,
  display: 'grid',
  gridTemplateColumns: 'minmax(0, 1.25fr) minmax(260px, 0.75fr)',
  borderRadius: 'var(--radius-md)',
  border: '1px solid var(--border-strong)',
  background: 'var(--panel-gradient)',
  boxShadow: 'var(--shadow-lg)',
  overflow: 'hidden',
};

function toggleStyle(pressed: boolean): CSSProperties {
  return {
    display: 'inline-flex',
    alignItems: 'center',
    gap: 5,
    padding: '5px 9px',
    borderRadius: 'var(--radius-xs)',
    border: `1px solid ${pressed ? 'var(--accent)' : 'var(--border)'}`,
    background: pressed ? 'var(--accent-soft)' : 'transparent',
    color: pressed ? 'var(--accent)' : 'var(--text-muted)',
    fontSize: 11,
    fontWeight: 600,
    whiteSpace: 'nowrap',
    cursor: 'pointer',
  };
}

function statusText(search: QuickSearch, panel: QuickSearchPanel): string {
  if (search.status.state === 'failed') return `Could not read the documents: ${search.status.message}`;
  if (panel.preparing) return `Reading ${search.total} documents…`;
  if (!panel.searchQuery) return `${search.total} documents indexed`;
  const count = panel.results.length;
  let text = `${count}${count >= QUICK_SEARCH_LIMIT ? '+' : ''} matches in titles, paths, and content`;
  if (search.exact) text += ' · exact';
  if (search.caseSensitive) text += ' · match case';
  return text;
}

export function QuickSearchDialog({ search, openPath }: QuickSearchDialogProps) {
  return search.open ? <QuickSearchPanelView search={search} openPath={openPath} /> : null;
}

// Mounted while open: it starts with an empty query each time, and typing renders it alone.
const QuickSearchPanelView = memo(function QuickSearchPanelView({ search, openPath }: QuickSearchDialogProps) {
  const panel = useQuickSearchPanel(search);
  const { results, selectedIndex, searchQuery } = panel;
  const selected = results[selectedIndex];
  // An answer draws only the rows in view, so that it shows within a frame.
  const scrollerRef = useRef<HTMLDivElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const drawn = useMeasuredRows({
    scrollerRef,
    listRef,
    count: panel.preparing ? 0 : results.length,
    estimate: RESULT_ROW_ESTIMATE,
    indexAttribute: 'data-quick-search-index',
    keptInView: selectedIndex,
    rows: results,
  });
  return (
    <div
      style={overlayStyle}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) search.close();
      }}
    >
      <div role="dialog" aria-modal="true" aria-label="Quick search" className="quick-search-panel" style={panelStyle}>
        <div style={{ display: 'flex', flexDirection: 'column', minHeight: 0, borderRight: '1px solid var(--border)' }}>
          <div
            style={{
              display: 'flex',
              alignItems: 'center',
              gap: 8,
              padding: '14px 16px',
              borderBottom: '1px solid var(--border)',
            }}
          >
            <Search size={16} aria-hidden style={{ color: 'var(--text-muted)', flex: '0 0 auto' }} />
            <input
              ref={panel.inputRef}
              type="text"
              value={panel.query}
              placeholder="Search markdown content, title, or path"
              aria-label="Quick search documents"
              spellCheck={false}
              onChange={(event) => panel.setQuery(event.target.value)}
              style={{
                flex: 1,
                minWidth: 0,
                border: 'none',
                outline: 'none',
                background: 'transparent',
                color: 'var(--text-primary)',
                fontSize: 15,
              }}
            />
            <button
              type="button"
              aria-pressed={search.caseSensitive}
              title="Match case (Alt+C)"
              style={toggleStyle(search.caseSensitive)}
              onClick={panel.toggleCaseSensitive}
            >
              <CaseSensitive size={14} aria-hidden />
              Match case
            </button>
            <button
              type="button"
              aria-pressed={search.exact}
              title="Exact match (Alt+E): whole phrase as typed — off: any word, punctuation ignored"
              style={toggleStyle(search.exact)}
              onClick={panel.toggleExact}
            >
              <WholeWord size={14} aria-hidden />
              Exact match
            </button>
            <kbd style={{ fontFamily: 'var(--font-mono)', fontSize: 11, color: 'var(--text-faint)' }}>Esc</kbd>
          </div>
          <div
            role="status"
            style={{
              display: 'flex',
              justifyContent: 'space-between',
              gap: 12,
              padding: '8px 16px',
              fontSize: 11,
              color: 'var(--text-muted)',
            }}
          >
            <span>{statusText(search, panel)}</span>
            <span>Use arrows + Enter</span>
          </div>
          <div
            ref={scrollerRef}
            className="quick-search-results"
            data-results-for={panel.preparing ? undefined : panel.shownQuery}
            style={{ flex: 1, minHeight: 0, overflow: 'auto', padding: '4px 10px 12px' }}
          >
            {/* The list stays in place while it is empty, so that the first answer is drawn
                only as far as the view reaches, not in full before the view is known. */}
            <div ref={listRef} style={{ paddingTop: drawn.before, paddingBottom: drawn.after }}>
              {!panel.preparing &&
                results.slice(drawn.first, drawn.last + 1).map((result, offset) => {
                  const index = drawn.first + offset;
                  // Keyed by place: a new answer fills the rows already drawn with its texts
                  // instead of building them again.
                  return (
                    <QuickSearchResultRow
                      key={index}
                      result={result}
                      index={index}
                      selected={index === selectedIndex}
                      isOpen={result.path === openPath}
                      query={searchQuery}
                      onHover={panel.select}
                      onOpen={panel.openResult}
                    />
                  );
                })}
            </div>
            {!panel.preparing && results.length === 0 && (
              <p style={{ padding: 16, color: 'var(--text-muted)', fontSize: 13 }}>
                No documents match &quot;{panel.query}&quot;.
              </p>
            )}
          </div>
        </div>
        <QuickSearchDetails result={selected} query={searchQuery} onOpen={panel.openResult} />
      </div>
    </div>
  );
});
