import { Fragment, useEffect, useMemo, useState, type ReactNode } from 'react';
import { X } from 'lucide-react';
import { StatusBadge } from '../panels/StatusBadge';
import { textList } from '../collections';
import {
  DEFAULT_SORT,
  FILTER_TITLES,
  nextSort,
  visibleFeatures,
  type SortColumn,
  type StatusFilter,
} from '../featureTable';
import type { Feature } from '../serverTypes';
import { FeatureDetail } from './FeatureDetail';

interface FeatureTableProps {
  features: readonly Feature[];
  statusFilter: StatusFilter;
  onClearFilter: () => void;
  selectedFeatureId: string | null;
  onFeatureSelect: (feature: Feature | null) => void;
  headerControls?: ReactNode;
}

const COLUMNS: { column: SortColumn; label: string }[] = [
  { column: 'id', label: 'ID' },
  { column: 'name', label: 'Name' },
  { column: 'status', label: 'Status' },
];

export function FeatureTable(props: FeatureTableProps) {
  const { features, statusFilter, onClearFilter, selectedFeatureId, onFeatureSelect, headerControls } = props;
  const [query, setQuery] = useState('');
  const [sort, setSort] = useState(DEFAULT_SORT);
  const [expandedId, setExpandedId] = useState<string | null>(null);
  const rows = useMemo(
    () => visibleFeatures(features, statusFilter, query, sort),
    [features, statusFilter, query, sort],
  );

  // One row is always open: the first feature's (or the first shown) whenever the open one leaves the list.
  const firstId = (rows.find((feature) => feature.id === features[0]?.id) ?? rows[0])?.id ?? null;
  const expandedListed = expandedId !== null && rows.some((feature) => feature.id === expandedId);
  useEffect(() => {
    if (!expandedListed) setExpandedId(firstId);
  }, [expandedListed, firstId]);

  return (
    <section className="server-panel" aria-label="Feature table">
      <div className="server-row" style={{ justifyContent: 'space-between' }}>
        <span className="server-row">
          <h3>{FILTER_TITLES[statusFilter]}</h3>
          {statusFilter !== 'all' && (
            <button type="button" className="server-button" aria-label="Clear status filter" onClick={onClearFilter}>
              <X size={14} />
            </button>
          )}
        </span>
        <span className="server-row">{headerControls}</span>
      </div>
      <div className="server-row">
        <input
          type="search"
          aria-label="Search features"
          placeholder="Search features by ID, name, or description..."
          value={query}
          onChange={(event) => setQuery(event.target.value)}
          style={{ flex: 1 }}
        />
        {query !== '' && (
          <button type="button" className="server-button" aria-label="Clear search" onClick={() => setQuery('')}>
            <X size={14} />
          </button>
        )}
        <span className="server-muted">
          {rows.length} / {features.length}
        </span>
      </div>
      <table style={{ width: '100%', borderCollapse: 'collapse' }}>
        <thead>
          <tr>
            {COLUMNS.map(({ column, label }) => (
              <th key={column} style={{ textAlign: 'left' }}>
                <button
                  type="button"
                  className="server-button"
                  onClick={() => setSort((current) => nextSort(current, column))}
                >
                  {label}
                  {sort.column === column ? (sort.ascending ? ' ↑' : ' ↓') : ''}
                </button>
              </th>
            ))}
            <th style={{ textAlign: 'left' }}>Dependencies</th>
          </tr>
        </thead>
        <tbody>
          {rows.length === 0 && (
            <tr>
              <td colSpan={4} className="server-muted">
                No features found
              </td>
            </tr>
          )}
          {rows.map((feature) => {
            const expanded = feature.id === expandedId;
            const highlighted = expanded || feature.id === selectedFeatureId;
            const dependencies = textList(feature.dependencies);
            return (
              <Fragment key={feature.id}>
                <tr
                  data-feature-row={feature.id}
                  aria-selected={highlighted}
                  onClick={() => {
                    if (expanded) {
                      setExpandedId(null);
                      onFeatureSelect(null);
                    } else {
                      setExpandedId(feature.id);
                      onFeatureSelect(feature);
                    }
                  }}
                  style={{ cursor: 'pointer', background: highlighted ? 'var(--bg-soft)' : undefined }}
                >
                  <td>
                    <code style={{ color: 'var(--accent)' }}>{feature.id}</code>
                  </td>
                  <td>{feature.name}</td>
                  <td>
                    <StatusBadge status={feature.status} />
                  </td>
                  <td>{dependencies.length > 0 ? dependencies.join(', ') : '—'}</td>
                </tr>
                {expanded && (
                  <tr>
                    <td colSpan={4}>
                      <FeatureDetail feature={feature} />
                    </td>
                  </tr>
                )}
              </Fragment>
            );
          })}
        </tbody>
      </table>
    </section>
  );
}
