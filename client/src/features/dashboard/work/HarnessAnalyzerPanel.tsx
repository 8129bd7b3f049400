import { Link } from 'react-router-dom';
import { arrayOf } from '../collections';
import type { HarnessAnalysis } from '../serverTypes';

const STATE_LABELS: Record<string, string> = {
  healthy: 'Healthy',
  'setup-needed': 'Setup needed',
  'refactor-needed': 'Refactor needed',
};

export function dimensionBar(score: unknown): { width: string; color: string } {
  const value = typeof score === 'number' && Number.isFinite(score) ? score : 0;
  const color = value >= 85 ? 'var(--status-done)' : value >= 65 ? 'var(--status-in-progress)' : 'var(--status-fail)';
  return { width: `${Math.max(4, Math.min(100, value))}%`, color };
}

interface HarnessAnalyzerPanelProps {
  analyzer: HarnessAnalysis | null;
  loading: boolean;
  error: string | null;
}

export function HarnessAnalyzerPanel({ analyzer, loading, error }: HarnessAnalyzerPanelProps) {
  if (loading) return <p className="server-muted">Scoring harness readiness for the active project...</p>;
  if (error) {
    return (
      <section className="server-panel">
        <h3>Harness analyzer unavailable</h3>
        <p className="server-error">{error}</p>
      </section>
    );
  }
  if (!analyzer) return null;
  const dimensions = arrayOf<{ id: string; label?: string; score?: number; summary?: string }>(analyzer.dimensions);
  const findings = arrayOf<{ id: string; title?: string; detail?: string }>(analyzer.findings).slice(0, 3);
  return (
    <section className="server-panel" aria-label="Harness analyzer">
      <span className="server-chip">{STATE_LABELS[analyzer.state ?? ''] ?? 'Cleanup needed'}</span>
      <h3>Harness analyzer</h3>
      <p>{analyzer.summary}</p>
      <div className="server-box">
        <span className="server-muted">Overall readiness</span>
        <strong style={{ fontSize: 24, color: 'var(--text-primary)' }}>{analyzer.overallScore}</strong>
        <span>{analyzer.recommendedFocus}</span>
      </div>
      {dimensions.map((dimension) => {
        const bar = dimensionBar(dimension.score);
        return (
          <div key={dimension.id} className="server-box">
            <div className="server-row" style={{ justifyContent: 'space-between' }}>
              <strong>{dimension.label}</strong>
              <span>{dimension.score}/100</span>
            </div>
            <div style={{ height: 6, borderRadius: 3, background: 'var(--bg-elevated)' }}>
              <div
                data-testid="dimension-bar"
                style={{ width: bar.width, height: 6, borderRadius: 3, background: bar.color }}
              />
            </div>
            <span className="server-muted">{dimension.summary}</span>
          </div>
        );
      })}
      <h4>Highest-impact findings</h4>
      {findings.length === 0 ? (
        <p className="server-muted">
          No blocking findings were detected. Keep the current harness fresh and continue recording evidence.
        </p>
      ) : (
        <ul className="server-list">
          {findings.map((finding) => (
            <li key={finding.id}>
              {finding.title}. {finding.detail}
            </li>
          ))}
        </ul>
      )}
      <div className="server-box">
        <h4>What to do</h4>
        <p>{analyzer.recommendedFocus}</p>
        <Link to="/projects">Open project workspace</Link>
      </div>
    </section>
  );
}
