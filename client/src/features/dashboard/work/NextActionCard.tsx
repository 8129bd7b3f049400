import { Link } from 'react-router-dom';
import { textList } from '../collections';
import { NEXT_ACTION_OUTCOMES, outcomeLabel } from '../featureStatus';
import { confidenceColor, nextActionLinks, ownerLabel } from '../nextActionLinks';
import type { NextAction } from '../serverTypes';

interface NextActionCardProps {
  action: NextAction;
  rank: number;
  saving: boolean;
  onRecord: (action: NextAction, outcome: string) => void;
}

export function NextActionCard({ action, rank, saving, onRecord }: NextActionCardProps) {
  const stored = action.feedback?.latestOutcome;
  const storedLabel = outcomeLabel(stored);
  const evidence = textList(action.evidence).slice(0, 2);
  const verification = textList(action.inputs?.verification).slice(0, 3);
  const color = confidenceColor(action.confidence);
  return (
    <article className="server-box" aria-label={action.title ?? action.id}>
      <div className="server-row">
        <span className="server-chip">Rank {rank}</span>
        <span className="server-chip">{ownerLabel(action.owner)}</span>
        <span className="server-chip" style={{ color, borderColor: color }}>
          {action.confidence ?? 'medium'} confidence
        </span>
      </div>
      <strong style={{ color: 'var(--text-primary)' }}>{action.title}</strong>
      <p>{action.reason}</p>
      {storedLabel && <span className="server-muted">Recorded outcome: {storedLabel}</span>}
      {evidence.length > 0 && (
        <>
          <h4>Evidence</h4>
          <ul className="server-list">
            {evidence.map((entry, index) => (
              <li key={`${index}:${entry}`}>{entry}</li>
            ))}
          </ul>
        </>
      )}
      {verification.length > 0 && (
        <>
          <h4>Verification Inputs</h4>
          <ul className="server-list">
            {verification.map((entry, index) => (
              <li key={`${index}:${entry}`}>
                <code>{entry}</code>
              </li>
            ))}
          </ul>
        </>
      )}
      <h4>Record Outcome</h4>
      <div className="server-row">
        {NEXT_ACTION_OUTCOMES.map((outcome) => (
          <button
            key={outcome.id}
            type="button"
            className={`server-button${stored === outcome.id ? ' server-button--active' : ''}`}
            disabled={saving}
            onClick={() => onRecord(action, outcome.id)}
          >
            {outcome.label}
          </button>
        ))}
      </div>
      <div className="server-row">
        {nextActionLinks(action).map((link) => (
          <Link key={link.label} to={link.to}>
            {link.label}
          </Link>
        ))}
      </div>
    </article>
  );
}
