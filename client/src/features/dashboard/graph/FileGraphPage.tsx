import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useFeatures } from '../useFeatures';
import { docRoute } from '../../../shared/bridge/docPaths';
import { buildFileGraph, type DashboardGraphNode } from '../featureGraph';
import { FILE_GRAPH_VARIANT } from '../graphVariants';
import { DashboardGraphPanel } from './DashboardGraphPanel';
import { DashboardGraphStage } from './DashboardGraphStage';
import { FeatureDrawer, type DrawnFeature } from './FeatureDrawer';
import { useFeatureDrawer } from './useFeatureDrawer';
import { useFileGraph } from './useFileGraph';
import '../panels/serverPanels.css';

export function FileGraphPage() {
  const navigate = useNavigate();
  const features = useFeatures();
  const files = useFileGraph();
  const [filter, setFilter] = useState('');
  const graph = useMemo(() => buildFileGraph(files.answer, features.features), [files.answer, features.features]);
  const byId = useMemo(() => new Map(features.features.map((feature) => [feature.id, feature])), [features.features]);
  const drawer = useFeatureDrawer<DrawnFeature>();

  return (
    <div className="doc-graph-page">
      <DashboardGraphStage
        graph={graph}
        variant={FILE_GRAPH_VARIANT}
        filter={filter}
        loading={files.loading || features.loading}
        error={files.error ?? features.error}
        onNodeClick={(clicked) => {
          const node = clicked as DashboardGraphNode | null;
          if (node?.nodeType === 'file') {
            navigate(docRoute(node.id));
            return;
          }
          const feature = node ? (byId.get(node.id) ?? { id: node.id, name: node.label, status: node.status }) : null;
          drawer.show(feature && node ? { feature, linkCount: node.linkCount } : null);
        }}
      >
        <DashboardGraphPanel
          title="File ↔ Feature Relations"
          filter={filter}
          onFilterChange={setFilter}
          hints={['Scroll to zoom · drag to pan · drag nodes', 'Click .md file to open viewer']}
        >
          <ul className="doc-graph-legend">
            <li>
              <span
                className="doc-graph-dot"
                style={{ width: 10, height: 10, borderRadius: 3, background: '#3b82f6' }}
              />
              {graph.counts.files} .md files
            </li>
            <li>
              <span className="doc-graph-dot" style={{ width: 10, height: 10, background: 'var(--accent)' }} />
              {graph.counts.features} features
            </li>
          </ul>
        </DashboardGraphPanel>
      </DashboardGraphStage>
      <FeatureDrawer drawer={drawer} />
    </div>
  );
}
