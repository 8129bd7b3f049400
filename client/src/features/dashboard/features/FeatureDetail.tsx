import { StatusBadge } from '../panels/StatusBadge';
import { textList } from '../collections';
import type { Feature } from '../serverTypes';

function Items({ title, items }: { title: string; items: string[] }) {
  return (
    <div className="server-box">
      <h4>{title}</h4>
      {items.length === 0 ? (
        <p className="server-muted">No items defined.</p>
      ) : (
        <ol className="server-list">
          {items.map((item, index) => (
            <li key={`${index}:${item}`}>{item}</li>
          ))}
        </ol>
      )}
    </div>
  );
}

export function FeatureDetail({ feature }: { feature: Feature }) {
  const acceptance = textList(feature.acceptance_criteria);
  const steps = textList(feature.test_steps);
  const dependencies = textList(feature.dependencies);
  return (
    <div className="server-panel" aria-label={`Details of ${feature.id}`}>
      <div className="server-row">
        <code style={{ color: 'var(--accent)' }}>{feature.id}</code>
        <StatusBadge status={feature.status} />
      </div>
      <h3>{feature.name}</h3>
      <div className="server-row">
        <span className="server-chip">{acceptance.length} acceptance items</span>
        <span className="server-chip">{steps.length} test steps</span>
        <span className="server-chip">{dependencies.length} dependencies</span>
      </div>
      {feature.description && (
        <div className="server-box">
          <h4>Description</h4>
          <p>{feature.description}</p>
        </div>
      )}
      <Items title="Acceptance Criteria" items={acceptance} />
      <Items title="Test Steps" items={steps} />
      {dependencies.length > 0 && (
        <div className="server-box">
          <h4>Dependencies</h4>
          <div className="server-row">
            {dependencies.map((id) => (
              <span key={id} className="server-chip">
                {id}
              </span>
            ))}
          </div>
        </div>
      )}
      {feature.evidence && (
        <div className="server-box">
          <h4>Evidence</h4>
          <code style={{ whiteSpace: 'pre-wrap' }}>{feature.evidence}</code>
        </div>
      )}
    </div>
  );
}
