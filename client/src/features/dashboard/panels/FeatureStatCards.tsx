import type { FeatureStats } from '../serverTypes';
import type { StatusFilter } from '../featureTable';
import './serverPanels.css';

interface FeatureStatCardsProps {
  stats: FeatureStats;
  activeFilter?: StatusFilter | null;
  onSelect: (filter: StatusFilter) => void;
}

export function FeatureStatCards({ stats, activeFilter = null, onSelect }: FeatureStatCardsProps) {
  const cards: { filter: StatusFilter; title: string; value: string; detail?: string }[] = [
    { filter: 'all', title: 'Total Features', value: String(stats.total) },
    {
      filter: 'done',
      title: 'Completion',
      value: `${stats.completionPercent}%`,
      detail: `${stats.done} of ${stats.total} done`,
    },
    { filter: 'in-progress', title: 'In Progress', value: String(stats.inProgress) },
    { filter: 'fail', title: 'Blocked', value: String(stats.fail), detail: 'Items marked fail or blocked' },
  ];
  return (
    <div className="server-grid">
      {cards.map((card) => {
        const active = activeFilter === card.filter;
        return (
          <button
            key={card.filter}
            type="button"
            className="server-panel"
            style={{
              textAlign: 'left',
              cursor: 'pointer',
              borderColor: active ? 'var(--accent)' : undefined,
              transform: active ? 'translateY(-2px)' : undefined,
            }}
            onClick={() => onSelect(card.filter)}
          >
            <span className="server-muted">{card.title}</span>
            <strong style={{ fontSize: 28, color: 'var(--text-primary)' }}>{card.value}</strong>
            {card.detail && <span className="server-muted">{card.detail}</span>}
            <span className="server-muted">{active ? 'Feature workspace active' : 'Open matching features'}</span>
          </button>
        );
      })}
    </div>
  );
}
