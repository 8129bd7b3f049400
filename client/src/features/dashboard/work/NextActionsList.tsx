import { arrayOf, textList } from '../collections';
import type { NextAction, Readiness, ReadinessSignal } from '../serverTypes';
import { NextActionCard } from './NextActionCard';

interface NextActionsListProps {
  actions: readonly NextAction[];
  readiness: Readiness | null;
  generatedAt: string | null;
  loading: boolean;
  error: string | null;
  saveError: string | null;
  submittingActionId: string | null;
  onRecord: (action: NextAction, outcome: string) => void;
}

function severityColor(severity: unknown): string {
  if (severity === 'critical') return 'var(--status-fail)';
  if (severity === 'warning') return 'var(--status-in-progress)';
  return 'var(--status-done)';
}

function QualityBox({ readiness }: { readiness: Readiness }) {
  const insufficient = readiness.state === 'insufficient-input';
  const signals = arrayOf<ReadinessSignal>(readiness.signals).filter((signal) => signal.severity !== 'healthy');
  return (
    <div className="server-box" role="note">
      <span className="server-chip">{readiness.confidence} confidence</span>
      <strong>{insufficient ? 'Recommendation input quality needs work' : 'Recommendation quality watch'}</strong>
      <p>{readiness.summary}</p>
      {signals.map((signal, index) => (
        <div key={signal.id ?? index} className="server-row">
          <span className="server-chip" style={{ color: severityColor(signal.severity) }}>
            {signal.severity}
          </span>
          <strong>{signal.title}</strong>
          <span className="server-muted">{signal.detail}</span>
          {textList(signal.evidence)
            .slice(0, 3)
            .map((entry, evidenceIndex) => (
              <span key={`${evidenceIndex}:${entry}`} className="server-chip">
                {entry}
              </span>
            ))}
        </div>
      ))}
    </div>
  );
}

export function NextActionsList(props: NextActionsListProps) {
  const { actions, readiness, generatedAt, loading, error, saveError, submittingActionId, onRecord } = props;
  const insufficient = readiness?.state === 'insufficient-input';
  const showQuality =
    readiness !== null &&
    (insufficient ||
      readiness.confidence !== 'high' ||
      arrayOf<ReadinessSignal>(readiness.signals).some((signal) => signal.severity !== 'healthy'));
  return (
    <section className="server-panel" aria-label="Next actions">
      <div className="server-row">
        <span className="server-chip server-chip--accent">Next actions</span>
        {generatedAt && <span className="server-muted">Generated {generatedAt}</span>}
      </div>
      {showQuality && readiness && <QualityBox readiness={readiness} />}
      {loading ? (
        <p className="server-muted">Computing next actions...</p>
      ) : error ? (
        <p className="server-error">Unable to load next actions: {error}</p>
      ) : null}
      {saveError && <p className="server-error">Unable to save recommendation feedback: {saveError}</p>}
      {!loading && !error && actions.length === 0 && (
        <p className="server-muted">
          {insufficient ? 'Recommendation input quality is too thin.' : 'No immediate next actions detected.'}
        </p>
      )}
      {!loading &&
        !error &&
        actions.map((action, index) => (
          <NextActionCard
            key={action.id}
            action={action}
            rank={index + 1}
            saving={submittingActionId === action.id}
            onRecord={onRecord}
          />
        ))}
    </section>
  );
}
