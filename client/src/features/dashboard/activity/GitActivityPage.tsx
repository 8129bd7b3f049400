import { useMemo, useState } from 'react';
import { countByDate, heatmapWeeks, maxCount } from '../heatmap';
import { ActivityHeatmap, HeatmapLegend } from './ActivityHeatmap';
import { useGitLog } from './useGitLog';
import '../panels/serverPanels.css';

const CUT: React.CSSProperties = { overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' };

export function GitActivityPage() {
  const { commits, loading, error } = useGitLog();
  const [selectedWeek, setSelectedWeek] = useState<number | null>(null);
  const counts = useMemo(() => countByDate(commits), [commits]);
  const weeks = useMemo(() => heatmapWeeks(new Date(), counts), [counts]);
  const max = maxCount(counts);
  const week = selectedWeek === null ? null : weeks[selectedWeek];
  const weekDates = new Set(week?.map((cell) => cell.date) ?? []);
  const shown = week ? commits.filter((commit) => weekDates.has(commit.date)) : commits;
  const firstDate = weeks[0][0].date;
  const lastWeek = weeks[weeks.length - 1];
  const lastDate = lastWeek[lastWeek.length - 1].date;

  if (loading) return <div className="spinner" role="progressbar" aria-label="Loading git activity" />;
  if (error) return <p className="server-error">Error: {error}</p>;

  return (
    <div className="server-page">
      <section className="server-panel">
        <h2>Git Activity</h2>
        <span className="server-muted">
          {commits.length} commits{' \u00a0\u00b7\u00a0 '}
          {firstDate} — {lastDate}
        </span>
        <ActivityHeatmap
          weeks={weeks}
          max={max}
          selectedWeek={selectedWeek}
          onSelectWeek={(index) => setSelectedWeek((current) => (current === index ? null : index))}
        />
        <HeatmapLegend max={max} />
      </section>
      <section className="server-panel" aria-label="Commits">
        <div className="server-row" style={{ justifyContent: 'space-between' }}>
          <h3>
            {week ? `Week of ${week[0].date}` : 'All commits'} ({shown.length})
          </h3>
          {week && (
            <button type="button" className="server-button" onClick={() => setSelectedWeek(null)}>
              Clear filter
            </button>
          )}
        </div>
        {shown.length === 0 ? (
          <p className="server-muted">No commits in this period.</p>
        ) : (
          shown.map((commit, index) => (
            <div
              key={`${commit.hash}:${index}`}
              style={{ display: 'grid', gridTemplateColumns: '80px 100px minmax(0, 1fr) 140px', gap: 8 }}
            >
              <code style={CUT}>{commit.hash.slice(0, 7)}</code>
              <span style={CUT}>{commit.date}</span>
              <span style={CUT}>{commit.message}</span>
              <span style={CUT}>{commit.author}</span>
            </div>
          ))
        )}
      </section>
    </div>
  );
}
