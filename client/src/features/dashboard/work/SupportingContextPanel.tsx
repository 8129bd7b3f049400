import { Link } from 'react-router-dom';
import { docRoute, isMarkdownPath } from '../../../shared/bridge/docPaths';
import { supportingPathRoute } from '../workSession';

interface SupportingContextPanelProps {
  relevantDocs: readonly string[];
  targetFiles: readonly string[];
  focusId: string | null;
  onPreview: (path: string) => void;
}

function PathEntries(
  props: { title: string; paths: readonly string[]; empty: string } & Omit<
    SupportingContextPanelProps,
    'relevantDocs' | 'targetFiles'
  >,
) {
  const { title, paths, empty, focusId, onPreview } = props;
  return (
    <div className="server-box">
      <h4>{title}</h4>
      {paths.length === 0 ? (
        <p className="server-muted">{empty}</p>
      ) : (
        <ul className="server-list">
          {paths.map((path) => (
            <li key={path} className="server-row">
              <code>{path}</code>
              <Link to={supportingPathRoute(path, focusId, docRoute)}>Open</Link>
              {isMarkdownPath(path) && (
                <button type="button" className="server-button" onClick={() => onPreview(path)}>
                  Preview here
                </button>
              )}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

export function SupportingContextPanel({ relevantDocs, targetFiles, focusId, onPreview }: SupportingContextPanelProps) {
  return (
    <section className="server-panel" aria-label="Supporting context">
      <h3>Supporting context</h3>
      <PathEntries
        title="Relevant docs"
        paths={relevantDocs}
        empty="No supporting docs were inferred yet."
        focusId={focusId}
        onPreview={onPreview}
      />
      <PathEntries
        title="Target files"
        paths={targetFiles}
        empty="No concrete files were inferred yet."
        focusId={focusId}
        onPreview={onPreview}
      />
    </section>
  );
}
