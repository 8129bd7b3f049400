import { Fragment, useId } from 'react';
import { FEATURE_STATUSES, statusStyle } from '../featureStatus';
import { PRIORITY_OPTIONS, type FeatureForm } from '../featureForm';
import type { Feature } from '../serverTypes';

interface FeatureEditorProps {
  feature: Feature | null;
  form: FeatureForm;
  saving: boolean;
  error: string | null;
  success: string | null;
  onChange: (field: keyof FeatureForm, value: string) => void;
  onSave: () => void;
}

const TEXT_FIELDS: { field: keyof FeatureForm; label: string }[] = [
  { field: 'dependencies', label: 'Dependencies' },
  { field: 'acceptanceCriteria', label: 'Acceptance Criteria' },
  { field: 'testSteps', label: 'Test Steps' },
  { field: 'evidence', label: 'Evidence' },
];

export function FeatureEditor({ feature, form, saving, error, success, onChange, onSave }: FeatureEditorProps) {
  const id = useId();
  if (!feature) {
    return (
      <section className="server-panel">
        <h3>Selected feature</h3>
        <p className="server-muted">None</p>
        <p className="server-muted">Select a feature from the table to manage it.</p>
      </section>
    );
  }
  const priority = PRIORITY_OPTIONS.find((option) => option.value === form.priority);
  return (
    <form
      className="server-panel"
      aria-label="Feature editor"
      onSubmit={(event) => {
        event.preventDefault();
        onSave();
      }}
    >
      <h3>Selected feature</h3>
      <code style={{ color: 'var(--accent)' }}>{feature.id}</code>
      <label htmlFor={`${id}-name`}>Name</label>
      <input id={`${id}-name`} value={form.name} onChange={(event) => onChange('name', event.target.value)} />
      <label htmlFor={`${id}-description`}>Description</label>
      <textarea
        id={`${id}-description`}
        value={form.description}
        onChange={(event) => onChange('description', event.target.value)}
      />
      <label htmlFor={`${id}-status`}>Status</label>
      <select id={`${id}-status`} value={form.status} onChange={(event) => onChange('status', event.target.value)}>
        {FEATURE_STATUSES.map((status) => (
          <option key={status} value={status}>
            {statusStyle(status).label}
          </option>
        ))}
      </select>
      <label htmlFor={`${id}-priority`}>Priority</label>
      <select
        id={`${id}-priority`}
        value={form.priority}
        onChange={(event) => onChange('priority', event.target.value)}
      >
        {PRIORITY_OPTIONS.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
      {priority && <span className="server-muted">{priority.description}</span>}
      {TEXT_FIELDS.map(({ field, label }) => (
        <Fragment key={field}>
          <label htmlFor={`${id}-${field}`}>{label}</label>
          <textarea
            id={`${id}-${field}`}
            value={form[field]}
            onChange={(event) => onChange(field, event.target.value)}
          />
        </Fragment>
      ))}
      {error && <p className="server-error">Save failed: {error}</p>}
      {success && <p style={{ color: 'var(--status-done)' }}>{success}</p>}
      <button type="submit" className="server-button server-button--primary" disabled={saving}>
        {saving ? 'Saving...' : `Save ${feature.id}`}
      </button>
    </form>
  );
}
