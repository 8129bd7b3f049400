import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useState, type ReactNode } from 'react';

interface DashboardGraphPanelProps {
  title: string;
  filter: string;
  onFilterChange: (text: string) => void;
  hints: readonly string[];
  children?: ReactNode;
}

// The overlay panel at the canvas's top left: a name filter, the page's legend and hints.
export function DashboardGraphPanel({ title, filter, onFilterChange, hints, children }: DashboardGraphPanelProps) {
  const [collapsed, setCollapsed] = useState(false);
  const toggleLabel = collapsed ? `Expand ${title} controls` : `Collapse ${title} controls`;
  return (
    <section className={`doc-graph-panel${collapsed ? ' doc-graph-panel--collapsed' : ''}`}>
      <div className="doc-graph-panel-header">
        <h2 className="doc-graph-panel-title">{title}</h2>
        <button
          type="button"
          className="doc-graph-panel-toggle"
          aria-label={toggleLabel}
          title={toggleLabel}
          onClick={() => setCollapsed((value) => !value)}
        >
          {collapsed ? <ChevronRight size={14} /> : <ChevronLeft size={14} />}
        </button>
      </div>
      {!collapsed && (
        <>
          <input
            type="text"
            className="doc-graph-filter"
            placeholder="Filter by name…"
            aria-label={`Filter ${title} by name`}
            value={filter}
            onChange={(event) => onFilterChange(event.target.value)}
          />
          {children}
          {hints.map((hint) => (
            <p key={hint} className="doc-graph-hint">
              {hint}
            </p>
          ))}
        </>
      )}
    </section>
  );
}
