import { arrayOf } from '../collections';
import type { Readiness, VerificationCheck, VerificationMemory } from '../serverTypes';
import type { VerificationRecord } from '../useNextActions';

interface VerificationFocusPanelProps {
  commands: readonly string[];
  verification: VerificationMemory | null;
  readiness: Readiness | null;
  generatedAt: string | null;
  submittingActionId: string | null;
  onRecord: (record: VerificationRecord) => void;
}

const STATUS_WORDS: Record<string, string> = {
  passed: 'Passing',
  failed: 'Failing',
  partial: 'Partial',
  stale: 'Stale',
};

const OUTCOMES = [
  { outcome: 'passed', label: 'Pass' },
  { outcome: 'partial', label: 'Partial' },
  { outcome: 'failed', label: 'Fail' },
] as const;

function recordedText(check: VerificationCheck): string {
  if (!check.recordedAt) return 'No recorded outcome yet.';
  return check.summary ? `Last recorded ${check.recordedAt}: ${check.summary}` : `Last recorded ${check.recordedAt}.`;
}

export function VerificationFocusPanel(props: VerificationFocusPanelProps) {
  const { commands, verification, readiness, generatedAt, submittingActionId, onRecord } = props;
  const checks = arrayOf<VerificationCheck>(verification?.checks);
  const warnings = arrayOf<{ id?: string; title?: string; detail?: string }>(readiness?.signals).filter((signal) =>
    `${signal.id ?? ''} ${signal.title ?? ''}`.toLowerCase().includes('verification'),
  );
  return (
    <section className="server-panel" aria-label="Verification focus">
      <span className="server-chip server-chip--accent">Verification focus</span>
      <h3>Current known checks for the work session.</h3>
      {generatedAt && <span className="server-muted">Refreshed {generatedAt}</span>}
      {commands.length === 0 ? (
        <p className="server-muted">No concrete verification commands were inferred for the selected feature yet.</p>
      ) : (
        <div className="server-row">
          {commands.map((command) => (
            <code key={command} className="server-chip">
              {command}
            </code>
          ))}
        </div>
      )}
      {checks.map((check) => {
        const saving = submittingActionId === `verification:${check.id}`;
        const label = check.label ?? check.id;
        return (
          <div key={check.id} className="server-box">
            <div className="server-row" style={{ justifyContent: 'space-between' }}>
              <strong>{label}</strong>
              <span className="server-chip">{STATUS_WORDS[check.status ?? ''] ?? 'Missing'}</span>
            </div>
            {check.command && <code>{check.command}</code>}
            <span className="server-muted">{recordedText(check)}</span>
            <div className="server-row">
              {saving ? (
                <span className="server-muted">Saving...</span>
              ) : (
                OUTCOMES.map(({ outcome, label: buttonLabel }) => (
                  <button
                    key={outcome}
                    type="button"
                    className="server-button"
                    onClick={() =>
                      onRecord({
                        checkId: check.id,
                        outcome,
                        command: check.command,
                        summary: `${label} marked ${outcome} from the cockpit.`,
                      })
                    }
                  >
                    {buttonLabel}
                  </button>
                ))
              )}
            </div>
          </div>
        );
      })}
      {warnings.map((signal, index) => (
        <p key={signal.id ?? index} className="server-muted" role="note" style={{ color: 'var(--status-in-progress)' }}>
          {signal.title}. {signal.detail}
        </p>
      ))}
    </section>
  );
}
