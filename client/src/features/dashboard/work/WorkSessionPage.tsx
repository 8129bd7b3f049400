import { useMemo, useState } from 'react';
import { Link, useNavigate } from 'react-router-dom';
import { AgentBriefPanel } from '../panels/AgentBriefPanel';
import { AgentPacketPanel } from '../panels/AgentPacketPanel';
import { AiAssistPanel } from '../panels/AiAssistPanel';
import { FeatureStatCards } from '../panels/FeatureStatCards';
import { NextStepGuide } from '../panels/NextStepGuide';
import { ProgressOverview } from '../panels/ProgressOverview';
import { DocumentPreviewModal } from '../../preview/DocumentPreviewModal';
import { useFeatureBrief, useFeatureGuidance, useHarnessAnalyzer, useNextActionPacket } from '../useFeatureDetails';
import { useFeatures } from '../useFeatures';
import { useNextActions } from '../useNextActions';
import { isMarkdownPath } from '../../../shared/bridge/docPaths';
import { deriveFocus, supportingContext } from '../workSession';
import { HarnessAnalyzerPanel } from './HarnessAnalyzerPanel';
import { LatestSessionCard } from './LatestSessionCard';
import { NextActionsList } from './NextActionsList';
import { SupportingContextPanel } from './SupportingContextPanel';
import { VerificationFocusPanel } from './VerificationFocusPanel';
import { setOrDelete, useWorkSessionParams } from './useWorkSessionParams';
import { workSessionActions } from './workSessionActions';
import '../panels/serverPanels.css';

export function WorkSessionPage() {
  const navigate = useNavigate();
  const { features, stats, loading, error } = useFeatures();
  const analyzer = useHarnessAnalyzer();
  const next = useNextActions();
  const params = useWorkSessionParams();
  const [previewPath, setPreviewPath] = useState('');

  const focus = useMemo(
    () => deriveFocus(features, next.actions, { feature: params.feature, action: params.action }),
    [features, next.actions, params.feature, params.action],
  );
  const focusId = focus.focusFeature?.id ?? null;
  const guidance = useFeatureGuidance(focusId);
  const brief = useFeatureBrief(focusId);
  const packet = useNextActionPacket({ featureId: focus.packetFeatureId, actionId: focus.packetAction?.id ?? null });
  const context = supportingContext(focus.focusFeature, focus.focusAction, guidance.guidance, brief.brief);
  const actions = useMemo(
    () => workSessionActions(focus.focusFeature, focus.focusAction, context.contextPaths),
    [focus.focusFeature, focus.focusAction, context.contextPaths.join('\n')], // eslint-disable-line react-hooks/exhaustive-deps
  );

  if (loading) {
    return (
      <div className="server-loading">
        <div className="spinner" role="progressbar" aria-label="Loading work session" />
        <span>Loading work session cockpit...</span>
      </div>
    );
  }
  if (error) {
    return (
      <section className="server-panel" role="alert">
        <h2>Cockpit unavailable</h2>
        <p className="server-error">Error: {error}</p>
        <p>Make sure the dashboard server is running on port 3001.</p>
      </section>
    );
  }

  const selectable = focus.openWork.length > 0 ? focus.openWork : focus.focusFeature ? [focus.focusFeature] : [];
  const primaryDoc = context.relevantDocs[0];
  const packetFeature = focus.packetAction === null || focus.packetAction.featureId ? focus.focusFeature : null;

  return (
    <div className="server-page">
      <section className="server-columns">
        <div className="server-panel">
          <span className="server-chip server-chip--accent">Focused work session</span>
          <h2>Start from one feature, one next step, and the exact repo context needed to act.</h2>
          <p className="server-muted">
            The cockpit pairs the strongest recommendation with its guidance, hand-off material and verification state,
            so a session starts from evidence instead of a blank page.
          </p>
          <div className="server-row">
            <span className="server-chip">{stats.total} features tracked</span>
            <span className="server-chip">{stats.done} completed</span>
            <span className="server-chip">{stats.inProgress} in progress</span>
          </div>
        </div>
        <div className="server-panel" aria-label="Session target">
          <h3>Session target</h3>
          <strong style={{ color: 'var(--accent)' }}>{focusId ?? 'No focus feature'}</strong>
          <p>
            {focus.focusAction?.title ?? focus.focusFeature?.name ?? 'Pick a feature below to populate the cockpit.'}
          </p>
          <label className="server-muted">
            Active feature
            <select
              aria-label="Select active feature"
              value={focusId ?? ''}
              onChange={(event) =>
                params.update((query) => {
                  setOrDelete(query, 'feature', event.target.value);
                  query.delete('action');
                })
              }
            >
              {selectable.map((feature) => (
                <option key={feature.id} value={feature.id}>
                  {feature.id} — {feature.name}
                </option>
              ))}
            </select>
          </label>
          <div className="server-row">
            <Link to={focusId ? `/features?feature=${encodeURIComponent(focusId)}` : '/features'}>
              Open backlog editor
            </Link>
            {primaryDoc && isMarkdownPath(primaryDoc) && (
              <button type="button" className="server-button" onClick={() => setPreviewPath(primaryDoc)}>
                Preview primary doc
              </button>
            )}
          </div>
          <ProgressOverview stats={stats} />
        </div>
      </section>
      <section className="server-columns">
        <div className="server-page">
          <NextStepGuide feature={focus.focusFeature} {...guidance} />
          <AiAssistPanel
            title="Ask for a bounded draft before you touch repo files."
            surface="dashboard"
            actions={actions}
          />
          <SupportingContextPanel
            relevantDocs={context.relevantDocs}
            targetFiles={context.targetFiles}
            focusId={focusId}
            onPreview={setPreviewPath}
          />
          <VerificationFocusPanel
            commands={context.verificationCommands}
            verification={next.verification}
            readiness={next.readiness}
            generatedAt={next.generatedAt}
            submittingActionId={next.submittingActionId}
            onRecord={(record) => void next.recordVerification(record)}
          />
        </div>
        <div className="server-sticky">
          <AgentBriefPanel
            feature={focus.focusFeature}
            brief={brief.brief}
            loading={brief.loading}
            error={brief.error}
            expanded={params.briefOpen}
            onToggle={() =>
              params.update((query) => {
                setOrDelete(query, 'brief', params.briefOpen ? null : '1');
                setOrDelete(query, 'feature', focusId);
              })
            }
          />
          <AgentPacketPanel
            feature={packetFeature}
            packet={packet.packet}
            loading={packet.loading}
            error={packet.error}
            expanded={params.packetOpen}
            onToggle={() =>
              params.update((query) => {
                const opening = !params.packetOpen;
                setOrDelete(query, 'packet', opening ? '1' : null);
                setOrDelete(query, 'action', opening ? focus.packetAction?.id : null);
                setOrDelete(query, 'feature', focusId);
              })
            }
          />
        </div>
      </section>
      <FeatureStatCards
        stats={stats}
        onSelect={(filter) => navigate(filter === 'all' ? '/features' : `/features?status=${filter}`)}
      />
      <div className="server-grid">
        <section className="server-panel">
          <h3>Blocked Work</h3>
          <strong style={{ fontSize: 28, color: 'var(--text-primary)' }}>{stats.fail}</strong>
          <p className="server-muted">
            These items currently need intervention, clarification, or technical remediation.
          </p>
        </section>
        <section className="server-panel">
          <h3>Execution Pace</h3>
          <strong style={{ fontSize: 28, color: 'var(--text-primary)' }}>{stats.inProgress}</strong>
          <p className="server-muted">
            Features being actively advanced right now, useful as a quick throughput signal.
          </p>
        </section>
      </div>
      <HarnessAnalyzerPanel {...analyzer} />
      <NextActionsList
        actions={next.actions}
        readiness={next.readiness}
        generatedAt={next.generatedAt}
        loading={next.loading}
        error={next.error}
        saveError={next.saveError}
        submittingActionId={next.submittingActionId}
        onRecord={(action, outcome) => void next.recordFeedback(action, outcome)}
      />
      <LatestSessionCard />
      <DocumentPreviewModal filePath={previewPath} onClose={() => setPreviewPath('')} />
    </div>
  );
}
