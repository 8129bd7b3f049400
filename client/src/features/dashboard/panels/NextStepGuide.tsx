import { arrayOf, textList } from '../collections';
import type { Feature, Guidance } from '../serverTypes';
import { DocLinkList } from './DocLinkList';
import { TextList } from './TextList';
import './serverPanels.css';

interface NextStepGuideProps {
  feature: Feature | null;
  guidance: Guidance | null;
  loading: boolean;
  error: string | null;
}

function stateChip(state: unknown): { label: string; color: string } {
  if (state === 'blocked') return { label: 'Blocked', color: 'var(--status-fail)' };
  if (state === 'done') return { label: 'Done', color: 'var(--status-done)' };
  if (state === 'insufficient-context') return { label: 'Needs structure', color: 'var(--status-in-progress)' };
  return { label: 'Actionable', color: 'var(--accent)' };
}

export function NextStepGuide({ feature, guidance, loading, error }: NextStepGuideProps) {
  if (!feature) return <p className="server-muted">Select a feature to see the computed next-step guide.</p>;
  if (loading) return <p className="server-muted">Computing the next step for {feature.id}...</p>;
  if (error) return <p className="server-error">Unable to load feature guidance: {error}</p>;
  if (!guidance) return null;
  const chip = stateChip(guidance.state);
  const dependencies = arrayOf<{ id?: string; status?: string; name?: string }>(guidance.pendingDependencies);
  return (
    <section className="server-panel" style={{ borderColor: chip.color }} aria-label="Next-step guide">
      <div className="server-row">
        <span className="server-chip" style={{ color: chip.color, borderColor: chip.color }}>
          {chip.label}
        </span>
        <span className="server-chip">Confidence: {guidance.confidence}</span>
      </div>
      <span className="server-muted">Next-step guide</span>
      <h3>{guidance.title}</h3>
      <p>{guidance.summary}</p>
      <div className="server-box">
        <h4>Recommended next step</h4>
        <p>{guidance.nextStep}</p>
        <p className="server-muted">{guidance.reason}</p>
      </div>
      <TextList
        title="Unmet acceptance"
        items={textList(guidance.unmetAcceptanceCriteria)}
        empty="No unmet acceptance criteria were inferred."
      />
      <TextList
        title="Pending dependencies"
        items={dependencies.map((entry) => `${entry.id} — ${entry.status}${entry.name ? `: ${entry.name}` : ''}`)}
        empty="Dependencies are either clear or already done."
      />
      <DocLinkList items={textList(guidance.relevantDocs)} empty="No supporting docs were detected." />
      <TextList
        title="Verification targets"
        items={textList(guidance.verificationTargets)}
        empty="No verification targets were inferred yet."
      />
      <TextList
        title="Recent context"
        items={textList(guidance.recentContext)}
        empty="No recent session context was tied to this feature."
      />
    </section>
  );
}
