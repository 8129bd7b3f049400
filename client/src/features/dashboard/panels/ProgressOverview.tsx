import { Cell, Legend, Pie, PieChart } from 'recharts';
import type { FeatureStats } from '../serverTypes';
import './serverPanels.css';

const SLICES = [
  { key: 'done', label: 'Done', color: 'var(--chart-done)' },
  { key: 'inProgress', label: 'In Progress', color: 'var(--chart-in-progress)' },
  { key: 'notStarted', label: 'Not Started', color: 'var(--chart-not-started)' },
  { key: 'fail', label: 'Fail', color: 'var(--chart-fail)' },
] as const;

export function progressOverviewLabel(stats: FeatureStats): string {
  const counts = SLICES.map((slice) => `${slice.label}: ${stats[slice.key]}`).join(', ');
  return `Progress overview. Completion ${stats.completionPercent} percent. ${counts}.`;
}

export function ProgressOverview({ stats }: { stats: FeatureStats | null }) {
  if (!stats || SLICES.every((slice) => stats[slice.key] === 0)) return null;
  const data = SLICES.filter((slice) => stats[slice.key] > 0).map((slice) => ({
    name: slice.label,
    value: stats[slice.key],
    color: slice.color,
  }));
  return (
    <section className="server-panel" aria-label={progressOverviewLabel(stats)}>
      <h3>Progress Overview</h3>
      <p className="server-muted">Status distribution across the current feature set.</p>
      <span className="server-muted">{stats.total} tracked items</span>
      <div style={{ position: 'relative', height: 260 }}>
        <PieChart width={300} height={260} style={{ margin: '0 auto' }}>
          <Pie
            data={data}
            dataKey="value"
            nameKey="name"
            innerRadius={70}
            outerRadius={102}
            paddingAngle={4}
            cornerRadius={8}
            isAnimationActive={false}
          >
            {data.map((entry) => (
              <Cell key={entry.name} fill={entry.color} />
            ))}
          </Pie>
          <Legend verticalAlign="bottom" />
        </PieChart>
        <div
          style={{
            position: 'absolute',
            inset: '0 0 36px 0',
            display: 'grid',
            placeContent: 'center',
            textAlign: 'center',
            pointerEvents: 'none',
          }}
        >
          <span className="server-muted">Complete</span>
          <strong style={{ fontSize: 24, color: 'var(--text-primary)' }}>{stats.completionPercent}%</strong>
        </div>
      </div>
    </section>
  );
}
