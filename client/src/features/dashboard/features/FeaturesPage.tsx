import { useCallback, useEffect, useMemo, useState } from 'react';
import { useSearchParams } from 'react-router-dom';
import { AgentBriefPanel } from '../panels/AgentBriefPanel';
import { AgentPacketPanel } from '../panels/AgentPacketPanel';
import { NextStepGuide } from '../panels/NextStepGuide';
import { useFeatureBrief, useFeatureGuidance, useNextActionPacket } from '../useFeatureDetails';
import { useFeatures } from '../useFeatures';
import { useProjects } from '../../../shared/projects/useProjects';
import { failureMessage } from '../../../shared/bridge/failureMessage';
import { formFromFeature, type FeatureForm } from '../featureForm';
import { parseStatusFilter, STATUS_FILTERS, type StatusFilter } from '../featureTable';
import type { Feature } from '../serverTypes';
import { FeatureEditor } from './FeatureEditor';
import { FeatureNotice, type Notice } from './FeatureNotice';
import { FeatureTable } from './FeatureTable';
import { useFeatureSave } from './useFeatureSave';
import '../panels/serverPanels.css';

const EMPTY_FORM: FeatureForm = formFromFeature({ id: '' });

// The parameter wins while it names a listed feature, then the current selection, then the first.
export function selectedFeatureOf(features: readonly Feature[], requested: string | null, current: string | null) {
  const listed = (id: string | null) => (id === null ? undefined : features.find((feature) => feature.id === id));
  return listed(requested) ?? listed(current) ?? features[0] ?? null;
}

export function FeaturesPage() {
  const { activeProjectId } = useProjects();
  const { features, stats, loading, error, reload } = useFeatures();
  const [params, setParams] = useSearchParams();
  const statusFilter = parseStatusFilter(params.get('status'));
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const selected = useMemo(
    () => selectedFeatureOf(features, params.get('feature'), selectedId),
    [features, params, selectedId],
  );
  const [form, setForm] = useState<FeatureForm>(EMPTY_FORM);
  const [inlineError, setInlineError] = useState<string | null>(null);
  const [inlineSuccess, setInlineSuccess] = useState<string | null>(null);
  const [notice, setNotice] = useState<Notice | null>(null);
  const [briefOpen, setBriefOpen] = useState(params.get('brief') === '1');
  const [packetOpen, setPacketOpen] = useState(params.get('packet') === '1');
  const { saving, save } = useFeatureSave(activeProjectId);
  const selectedFeatureId = selected?.id ?? null;
  const guidance = useFeatureGuidance(selectedFeatureId);
  const brief = useFeatureBrief(selectedFeatureId);
  const packet = useNextActionPacket({ featureId: selectedFeatureId });

  // A reload brings a new copy of the feature, which fills the form again.
  useEffect(() => {
    setForm(selected ? formFromFeature(selected) : EMPTY_FORM);
    setInlineError(null);
    setInlineSuccess(null);
  }, [selected]);

  const chooseStatus = useCallback(
    (status: StatusFilter) => setParams(status === 'all' ? {} : { status }),
    [setParams],
  );
  const dismissNotice = useCallback(() => setNotice(null), []);

  const onSave = async () => {
    if (!selected) return;
    const id = selected.id;
    try {
      await save(id, form);
      const message = `Saved ${id} successfully.`;
      setInlineSuccess(message);
      setNotice({ type: 'success', message });
      setSelectedId(id);
      reload();
    } catch (failure) {
      const message = failureMessage(failure);
      setInlineError(message);
      setNotice({ type: 'error', message });
    }
  };

  if (loading && features.length === 0) {
    return (
      <div className="server-loading">
        <div className="spinner" role="progressbar" aria-label="Loading features" />
        <span>Loading feature management workspace...</span>
      </div>
    );
  }
  if (error) return <p className="server-error">Error: {error}</p>;

  const statusButtons = STATUS_FILTERS.map((status) => (
    <button
      key={status}
      type="button"
      className={`server-button${statusFilter === status ? ' server-button--active' : ''}`}
      style={{ textTransform: 'uppercase' }}
      onClick={() => chooseStatus(status)}
    >
      {status === 'all' ? 'All' : status.replace(/-/g, ' ')}
    </button>
  ));

  return (
    <div className="server-page">
      <FeatureNotice notice={notice} onDismiss={dismissNotice} />
      <section className="server-panel">
        <span className="server-chip server-chip--accent">Feature workspace</span>
        <h2>Manage tracked features without leaving the dashboard.</h2>
        <p className="server-muted">
          Filter, inspect and edit the backlog; guidance, the agent brief and the packet follow the selected feature.
        </p>
        <div className="server-grid">
          {[
            ['Tracked', stats.total],
            ['Done', stats.done],
            ['In Progress', stats.inProgress],
            ['Blocked', stats.fail],
          ].map(([label, value]) => (
            <div key={label} className="server-box">
              <span className="server-muted">{label}</span>
              <strong style={{ fontSize: 22, color: 'var(--text-primary)' }}>{value}</strong>
            </div>
          ))}
        </div>
      </section>
      <section className="server-columns">
        <FeatureTable
          features={features}
          statusFilter={statusFilter}
          onClearFilter={() => chooseStatus('all')}
          selectedFeatureId={selectedFeatureId}
          onFeatureSelect={(feature) => setSelectedId(feature?.id ?? null)}
          headerControls={statusButtons}
        />
        <div className="server-sticky">
          <NextStepGuide feature={selected} {...guidance} />
          <AgentBriefPanel
            feature={selected}
            brief={brief.brief}
            loading={brief.loading}
            error={brief.error}
            expanded={briefOpen && selected !== null}
            onToggle={() => setBriefOpen((open) => !open)}
          />
          <AgentPacketPanel
            feature={selected}
            packet={packet.packet}
            loading={packet.loading}
            error={packet.error}
            expanded={packetOpen && selected !== null}
            onToggle={() => setPacketOpen((open) => !open)}
          />
          <FeatureEditor
            feature={selected}
            form={form}
            saving={saving}
            error={inlineError}
            success={inlineSuccess}
            onChange={(field, value) => setForm((current) => ({ ...current, [field]: value }))}
            onSave={() => void onSave()}
          />
        </div>
      </section>
    </div>
  );
}
