import { ArrowRight, Loader2 } from 'lucide-react';
import { useAiAssist, type AiRequest } from '../useAiAssist';
import { AiResponseView } from './AiResponseView';
import './serverPanels.css';

export interface AiAssistAction {
  id: string;
  label: string;
  description?: string;
  buildRequest?: () => AiRequest | null | undefined;
  request?: AiRequest;
}

interface AiAssistPanelProps {
  title: string;
  description?: string;
  surface: string;
  actions: readonly AiAssistAction[];
}

function requestOf(action: AiAssistAction): AiRequest | null {
  return (action.buildRequest ? action.buildRequest() : action.request) ?? null;
}

export function AiAssistPanel({ title, description, surface, actions }: AiAssistPanelProps) {
  const assist = useAiAssist();
  const { config } = assist;
  const primary = config.models?.primary;
  return (
    <section className="server-panel" aria-label="AI work assistant">
      <div className="server-row">
        <span className="server-chip server-chip--accent">AI work assistant</span>
        <span className="server-chip">AI outputs are advisory only</span>
        {primary && (
          <span className="server-chip">
            {config.provider || 'provider'} · {primary}
          </span>
        )}
      </div>
      <h3>{title}</h3>
      {description && <p className="server-muted">{description}</p>}
      <p className="server-muted">
        Nothing has been applied to the repo. Review every recommendation, artifact draft, and citation before copying
        anything into tracked files.
      </p>
      {assist.configLoading && <p className="server-muted">Loading AI availability...</p>}
      {assist.configError && (
        <p className="server-error">Failed to load the AI assistant configuration: {assist.configError}</p>
      )}
      <div className="server-grid">
        {actions.map((action) => {
          const request = requestOf(action);
          const disabled =
            !config.enabled || !request || !config.supportedTasks.includes(request.task) || assist.responseLoading;
          return (
            <button
              key={action.id}
              type="button"
              className="server-button"
              style={{ display: 'grid', justifyItems: 'start', textAlign: 'left' }}
              disabled={disabled}
              onClick={() => {
                const built = requestOf(action);
                if (built) assist.submit({ actionId: action.id, surface, ...built }).catch(() => undefined);
              }}
            >
              <span className="server-row">
                {action.label}
                {assist.activeActionId === action.id ? (
                  <Loader2 size={14} aria-label="Running" />
                ) : (
                  <ArrowRight size={14} aria-hidden />
                )}
              </span>
              {action.description && <span className="server-muted">{action.description}</span>}
            </button>
          );
        })}
      </div>
      {!assist.configLoading && !config.enabled && (
        <p className="server-muted">
          AI assistance is currently disabled for this environment. Deterministic guidance remains the source of truth,
          and no AI request will be sent from this panel.
        </p>
      )}
      {assist.responseError && <p className="server-error">Failed to load the AI response: {assist.responseError}</p>}
      {assist.response && <AiResponseView response={assist.response} onClear={assist.clearResponse} />}
    </section>
  );
}
