import { useEffect, useState } from 'react';
import { Link } from 'react-router-dom';
import { MarkdownView } from '../../markdown/MarkdownView';
import { useProjects } from '../../../shared/projects/useProjects';
import { docRoute, markdownFileUrl } from '../../../shared/bridge/docPaths';
import { failureMessage } from '../../../shared/bridge/failureMessage';
import { asRecord } from '../collections';
import { parseProgressSession, type ProgressSession } from '../progressSession';
import { fetchServerJson } from '../useServerResource';

type SessionState =
  | { kind: 'idle' }
  | { kind: 'loading' }
  | { kind: 'error'; message: string }
  | { kind: 'loaded'; session: ProgressSession | null };

export function LatestSessionCard() {
  const { activeProjectId } = useProjects();
  const [state, setState] = useState<SessionState>({ kind: 'idle' });

  useEffect(() => {
    if (!activeProjectId) {
      setState({ kind: 'idle' });
      return;
    }
    let current = true;
    setState({ kind: 'loading' });
    fetchServerJson(markdownFileUrl('progress.md', activeProjectId))
      .then((body) => {
        const content = asRecord(body)?.content;
        if (current)
          setState({ kind: 'loaded', session: parseProgressSession(typeof content === 'string' ? content : '') });
      })
      .catch((failure: unknown) => {
        if (current) setState({ kind: 'error', message: failureMessage(failure) });
      });
    return () => {
      current = false;
    };
  }, [activeProjectId]);

  return (
    <section className="server-panel" aria-label="Latest session">
      <div className="server-row" style={{ justifyContent: 'space-between' }}>
        <h3>
          Latest session from <code>progress.md</code>
        </h3>
        <Link to={docRoute('progress.md')}>Read full file</Link>
      </div>
      {state.kind === 'loading' && <p className="server-muted">Loading latest session content...</p>}
      {state.kind === 'error' && (
        <p className="server-error">
          Unable to load <code>progress.md</code>: {state.message}
        </p>
      )}
      {state.kind === 'loaded' &&
        (state.session ? (
          <MarkdownView content={state.session.raw} basePath="progress.md" />
        ) : (
          <p className="server-muted">
            <code>progress.md</code> did not contain a session entry that could be previewed.
          </p>
        ))}
    </section>
  );
}
