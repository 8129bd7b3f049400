import { ChevronLeft, ChevronRight } from 'lucide-react';
import type { GraphCounts } from './docGraph';
import { GRAPH_STYLE } from './graphStyle';

interface GraphControlPanelProps {
  counts: GraphCounts;
  filter: string;
  onFilterChange: (text: string) => void;
  showOrphans: boolean;
  onShowOrphansChange: (show: boolean) => void;
  collapsed: boolean;
  onToggleCollapsed: () => void;
}

export function GraphControlPanel({
  counts,
  filter,
  onFilterChange,
  showOrphans,
  onShowOrphansChange,
  collapsed,
  onToggleCollapsed,
}: GraphControlPanelProps) {
  const toggleLabel = collapsed ? 'Expand document graph controls' : 'Collapse document graph controls';
  return (
    <section className={`doc-graph-panel${collapsed ? ' doc-graph-panel--collapsed' : ''}`}>
      <div className="doc-graph-panel-header">
        <h2 className="doc-graph-panel-title">Document Graph</h2>
        <button
          type="button"
          className="doc-graph-panel-toggle"
          aria-label={toggleLabel}
          title={toggleLabel}
          onClick={onToggleCollapsed}
        >
          {collapsed ? <ChevronRight size={14} /> : <ChevronLeft size={14} />}
        </button>
      </div>
      {!collapsed && (
        <>
          <div className="doc-graph-counts">
            <span>{counts.docs} docs</span>
            <span>{counts.links} links</span>
            <span style={{ color: 'var(--status-not-started)' }}>{counts.orphans} orphans</span>
            {counts.ghosts > 0 && <span style={{ color: GRAPH_STYLE.GHOST_HEX }}>{counts.ghosts} ghost</span>}
          </div>
          <input
            type="text"
            className="doc-graph-filter"
            placeholder="Filter by name…"
            aria-label="Filter document graph by name"
            value={filter}
            onChange={(event) => onFilterChange(event.target.value)}
          />
          <label className="doc-graph-orphans">
            <input
              type="checkbox"
              checked={showOrphans}
              onChange={(event) => onShowOrphansChange(event.target.checked)}
              style={{ accentColor: GRAPH_STYLE.ACCENT_HEX }}
            />
            Show orphan nodes
          </label>
          <ul className="doc-graph-legend">
            <li>
              <span className="doc-graph-dot" style={{ width: 10, height: 10, background: GRAPH_STYLE.ACCENT_HEX }} />
              Connected doc
            </li>
            <li>
              <span
                className="doc-graph-dot"
                style={{ width: 8, height: 8, background: 'var(--status-not-started)' }}
              />
              No links (orphan)
            </li>
            <li>
              <span
                className="doc-graph-dot"
                style={{ width: 8, height: 8, background: '#4b3fa0', border: `1.5px dashed ${GRAPH_STYLE.GHOST_HEX}` }}
              />
              Missing file <span className="doc-graph-mono">[[wikilink]]</span>
            </li>
          </ul>
          <p className="doc-graph-hint">Scroll to zoom · drag to pan · drag nodes</p>
        </>
      )}
    </section>
  );
}
