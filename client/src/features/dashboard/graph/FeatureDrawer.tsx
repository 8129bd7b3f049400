import { StatusBadge } from '../panels/StatusBadge';
import { statusColor } from '../featureStatus';
import { textList } from '../collections';
import type { Feature } from '../serverTypes';

export interface DrawnFeature {
  feature: Feature;
  linkCount: number;
}

interface FeatureDrawerProps {
  drawer: { item: DrawnFeature | null; open: boolean; show: (next: DrawnFeature | null) => void };
}

// The clicked feature's details, sliding in over the canvas.
export function FeatureDrawer({ drawer }: FeatureDrawerProps) {
  const { open } = drawer;
  const feature = drawer.item?.feature ?? null;
  const linkCount = drawer.item?.linkCount ?? null;
  const onClose = () => drawer.show(null);
  const dependencies = textList(feature?.dependencies);
  return (
    <aside
      className={`doc-graph-card${open ? ' doc-graph-card--open' : ''}`}
      style={{ width: 280 }}
      aria-hidden={!open}
      aria-label="Feature details"
    >
      {feature && (
        <div className="doc-graph-card-body">
          <button type="button" className="doc-graph-card-close" aria-label="Close details" onClick={onClose}>
            ×
          </button>
          <div className="doc-graph-card-kind" style={{ color: statusColor(feature.status) }}>
            {feature.id}
          </div>
          <h3 className="doc-graph-card-title">{feature.name}</h3>
          <StatusBadge status={feature.status} />
          <div className="doc-graph-card-facts">
            <div>
              <span className="doc-graph-card-value">{linkCount ?? dependencies.length}</span>
              <span className="doc-graph-card-caption">connections</span>
            </div>
          </div>
          {feature.description && <p className="doc-graph-card-note">{feature.description}</p>}
          {dependencies.length > 0 && (
            <>
              <div className="doc-graph-card-caption">Dependencies</div>
              <p className="doc-graph-card-id">{dependencies.join(', ')}</p>
            </>
          )}
          {feature.evidence && (
            <>
              <div className="doc-graph-card-caption">Evidence</div>
              <p className="doc-graph-card-id">{feature.evidence}</p>
            </>
          )}
        </div>
      )}
    </aside>
  );
}
