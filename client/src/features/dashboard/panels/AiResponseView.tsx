import ReactMarkdown from 'react-markdown';
import remarkGfm from 'remark-gfm';
import type { AiResponse } from '../useAiAssist';
import { arrayOf, textList } from '../collections';
import { latencyText } from '../latency';
import { responseNotice, responseStatusLabel } from './aiResponseNotice';

// Raw HTML in the answer stays text: react-markdown without rehype-raw renders none of it.
const MARKDOWN_COMPONENTS = {
  code: ({ children }: { children?: React.ReactNode }) => (
    <code style={{ fontFamily: 'var(--font-mono, monospace)', whiteSpace: 'pre-wrap' }}>{children}</code>
  ),
};

function usageFooter(response: AiResponse): string | null {
  const model = response.usage?.model;
  const latency = latencyText(response.diagnostics?.latencyMs);
  if (!model && latency === '') return null;
  const head = model
    ? `Model ${model} · input ${response.usage?.inputTokens ?? 0} · output ${response.usage?.outputTokens ?? 0}`
    : 'AI request';
  return latency === '' ? head : `${head} · latency ${latency}`;
}

export function AiResponseView({ response, onClear }: { response: AiResponse; onClear: () => void }) {
  const notice = responseNotice(response);
  const footer = usageFooter(response);
  const citations = arrayOf<{ label?: string; path?: string }>(response.citations);
  const followUps = textList(response.followUps);
  return (
    <div className="server-box" aria-label="Latest response">
      <div className="server-row" style={{ justifyContent: 'space-between' }}>
        <h4>Latest response</h4>
        <span className="server-row">
          <span className="server-chip">{responseStatusLabel(response)}</span>
          <button type="button" className="server-button" onClick={onClear}>
            Clear
          </button>
        </span>
      </div>
      {response.summary && <p>{response.summary}</p>}
      {notice && (
        <div className="server-box" role="note">
          <strong>{notice.title}</strong>
          <p className="server-muted">{notice.text}</p>
        </div>
      )}
      {typeof response.answerMarkdown === 'string' && response.answerMarkdown !== '' && (
        <div className="markdown-body">
          <ReactMarkdown remarkPlugins={[remarkGfm]} components={MARKDOWN_COMPONENTS}>
            {response.answerMarkdown}
          </ReactMarkdown>
        </div>
      )}
      <h4>Recommendations</h4>
      <ul className="server-list">
        {arrayOf<{ id?: string; title?: string; kind?: string; reason?: string }>(response.recommendations).map(
          (entry, index) => (
            <li key={entry.id ?? index}>
              <strong>{entry.title}</strong> <span className="server-chip">{entry.kind}</span>
              <p className="server-muted">{entry.reason}</p>
            </li>
          ),
        )}
      </ul>
      <h4>Proposed artifacts</h4>
      {arrayOf<{ path?: string; kind?: string; reason?: string; content?: string }>(response.proposedArtifacts).map(
        (artifact, index) => (
          <div key={`${artifact.path}:${index}`} className="server-box">
            <span className="server-row">
              <code>{artifact.path}</code>
              <span className="server-chip">{artifact.kind}</span>
            </span>
            <p className="server-muted">{artifact.reason}</p>
            <pre className="server-pre">{artifact.content}</pre>
          </div>
        ),
      )}
      <h4>Citations</h4>
      {citations.length === 0 ? (
        <p className="server-muted">No citations were returned.</p>
      ) : (
        <ul className="server-list">
          {citations.map((citation, index) => (
            <li key={`${citation.path}:${index}`}>
              {citation.label} <code>{citation.path}</code>
            </li>
          ))}
        </ul>
      )}
      <h4>Follow-ups</h4>
      {followUps.length === 0 ? (
        <p className="server-muted">No follow-up prompts were returned.</p>
      ) : (
        <ul className="server-list">
          {followUps.map((entry, index) => (
            <li key={`${index}:${entry}`}>{entry}</li>
          ))}
        </ul>
      )}
      {footer && <p className="server-muted">{footer}</p>}
    </div>
  );
}
