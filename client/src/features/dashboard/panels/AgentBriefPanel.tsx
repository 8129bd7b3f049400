import { textList } from '../collections';
import type { Brief, Feature } from '../serverTypes';
import { DocLinkList } from './DocLinkList';
import { HandoffPanel } from './HandoffPanel';
import { TextList } from './TextList';
import { useCopyState } from './useCopyState';

interface AgentBriefPanelProps {
  feature: Feature | null;
  brief: Brief | null;
  loading: boolean;
  error: string | null;
  expanded: boolean;
  onToggle: () => void;
}

function BriefBody({ feature, brief, loading, error }: Omit<AgentBriefPanelProps, 'expanded' | 'onToggle'>) {
  const { state, copy } = useCopyState();
  if (!feature) return <p className="server-muted">Select a feature to generate its agent brief.</p>;
  if (loading) return <p className="server-muted">Building a compact handoff brief for {feature.id}...</p>;
  if (error) return <p className="server-error">Unable to load the agent handoff brief: {error}</p>;
  if (!brief) return null;
  return (
    <div className="server-panel" style={{ padding: 0, border: 'none' }}>
      <div className="server-box">
        <h4>Recommended goal</h4>
        <span className="server-muted">
          {brief.state} / {brief.confidence}
        </span>
        <p>{brief.goal}</p>
        <p>{brief.nextStep}</p>
      </div>
      <TextList title="In scope" items={textList(brief.scope?.inScope)} empty="No in-scope items were inferred." />
      <TextList
        title="Out of scope"
        items={textList(brief.scope?.outOfScope)}
        empty="No explicit exclusions were inferred."
      />
      <DocLinkList items={textList(brief.relevantDocs)} empty="No supporting docs were detected." />
      <TextList title="Target files" items={textList(brief.targetFiles)} empty="No target files were inferred." />
      <TextList
        title="Verification"
        items={textList(brief.verification)}
        empty="No verification commands or checks were inferred."
      />
      <TextList title="Done criteria" items={textList(brief.doneCriteria)} empty="No done criteria were inferred." />
      <TextList
        title="Risks"
        items={textList(brief.risks)}
        empty="No major risks were inferred from the current repo state."
      />
      <TextList title="Agent-owned" items={textList(brief.ownership?.agent)} empty="No tasks listed." />
      <TextList title="Human-owned" items={textList(brief.ownership?.human)} empty="No tasks listed." />
      <TextList title="Shared" items={textList(brief.ownership?.shared)} empty="No tasks listed." />
      <div className="server-box">
        <div className="server-row" style={{ justifyContent: 'space-between' }}>
          <h4>Paste-ready brief</h4>
          <button type="button" className="server-button" onClick={() => void copy(brief.pasteText)}>
            {state === 'copied' ? 'Copied' : 'Copy brief'}
          </button>
        </div>
        {state === 'failed' && (
          <p className="server-muted" role="status">
            Copy is unavailable in this environment. The brief text is still ready to paste.
          </p>
        )}
        <pre className="server-pre">{brief.pasteText}</pre>
      </div>
    </div>
  );
}

export function AgentBriefPanel({ expanded, onToggle, ...body }: AgentBriefPanelProps) {
  return (
    <HandoffPanel
      chip="Agent handoff"
      title={body.feature ? `${body.feature.id} brief` : 'Agent brief'}
      description="Compact execution guidance for handing the current recommendation to an AI coding agent without extra pruning."
      openLabel="Open brief"
      hideLabel="Hide brief"
      collapsedText="Open the brief to inspect scoped execution notes, ownership boundaries, relevant docs/files, and a paste-ready handoff block."
      expanded={expanded}
      onToggle={onToggle}
    >
      <BriefBody {...body} />
    </HandoffPanel>
  );
}
