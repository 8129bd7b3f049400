import { useMemo, useState } from 'react';
import { useFeatures } from '../useFeatures';
import { buildFeatureGraph, statusNodeColor } from '../featureGraph';
import { FEATURE_STATUS_STYLES, FEATURE_STATUSES } from '../featureStatus';
import { featureGraphVariant } from '../graphVariants';
import { DashboardGraphPanel } from './DashboardGraphPanel';
import { DashboardGraphStage } from './DashboardGraphStage';
import { FeatureDrawer, type DrawnFeature } from './FeatureDrawer';
import { useFeatureDrawer } from './useFeatureDrawer';
import '../panels/serverPanels.css';

function hex(colour: number): string {
  return `#${colour.toString(16).padStart(6, '0')}`;
}

export function FeatureGraphPage() {
  const { features, loading, error } = useFeatures();
  const [filter, setFilter] = useState('');
  const [statusFilter, setStatusFilter] = useState<string | null>(null);
  const graph = useMemo(() => buildFeatureGraph(features), [features]);
  const variant = useMemo(() => featureGraphVariant(statusFilter), [statusFilter]);
  const drawer = useFeatureDrawer<DrawnFeature>();
  const byId = useMemo(() => new Map(features.map((feature) => [feature.id, feature])), [features]);

  return (
    <div className="doc-graph-page">
      <DashboardGraphStage
        graph={graph}
        variant={variant}
        filter={filter}
        loading={loading}
        error={error}
        onNodeClick={(node) => {
          const feature = node ? byId.get(node.id) : undefined;
          drawer.show(feature && node ? { feature, linkCount: node.linkCount } : null);
        }}
      >
        <DashboardGraphPanel
          title="Feature Dependency DAG"
          filter={filter}
          onFilterChange={setFilter}
          hints={['Scroll to zoom · drag to pan · drag nodes']}
        >
          <ul className="doc-graph-legend">
            {FEATURE_STATUSES.map((status) => {
              const active = statusFilter === status;
              const colour = hex(statusNodeColor(status));
              return (
                <li key={status}>
                  <button
                    type="button"
                    className="server-button"
                    aria-pressed={active}
                    onClick={() => setStatusFilter(active ? null : status)}
                    style={{
                      width: '100%',
                      opacity: statusFilter !== null && !active ? 0.45 : 1,
                      outline: active ? `1px solid ${colour}` : undefined,
                    }}
                  >
                    <span className="doc-graph-dot" style={{ width: 10, height: 10, background: colour }} />
                    {FEATURE_STATUS_STYLES[status].label}
                    <span className="server-muted">
                      {features.filter((feature) => feature.status === status).length}
                    </span>
                  </button>
                </li>
              );
            })}
          </ul>
        </DashboardGraphPanel>
      </DashboardGraphStage>
      <FeatureDrawer drawer={drawer} />
    </div>
  );
}
