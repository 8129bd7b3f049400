import { useState, type ReactNode } from 'react';
import type { HarnessPlan } from '../useHarnessPlan';

interface HarnessPlanSectionProps {
  title: string;
  description: string;
  plan: HarnessPlan | null;
  planLoading: boolean;
  planSaving: boolean;
  planError: string | null;
  previewLabel: string;
  applyLabel: string;
  onPreview: () => Promise<unknown>;
  onApply: () => Promise<unknown>;
  onClear: () => void;
  children?: ReactNode;
}

// One wizard step: preview a plan, read it, then apply it.
export function HarnessPlanSection(props: HarnessPlanSectionProps) {
  const { title, description, plan, planLoading, planSaving, planError, children } = props;
  const [applied, setApplied] = useState(false);
  const busy = planLoading || planSaving;
  return (
    <section className="server-panel" aria-label={title}>
      <h3>{title}</h3>
      <p className="server-muted">{description}</p>
      {children}
      <div className="server-row">
        <button
          type="button"
          className="server-button"
          disabled={busy}
          onClick={() => {
            setApplied(false);
            props.onPreview().catch(() => undefined);
          }}
        >
          {planLoading ? 'Generating...' : props.previewLabel}
        </button>
        <button
          type="button"
          className="server-button server-button--primary"
          disabled={busy || !plan}
          onClick={() =>
            props
              .onApply()
              .then(() => setApplied(true))
              .catch(() => undefined)
          }
        >
          {planSaving ? 'Applying...' : props.applyLabel}
        </button>
        {plan && (
          <button type="button" className="server-button" onClick={props.onClear}>
            Clear
          </button>
        )}
      </div>
      {planError && <p className="server-error">{planError}</p>}
      {applied && !planError && <p role="status">Applied.</p>}
      {plan && <pre className="server-pre">{JSON.stringify(plan, null, 2)}</pre>}
    </section>
  );
}
