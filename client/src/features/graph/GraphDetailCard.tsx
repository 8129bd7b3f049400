import type { GraphNode } from './docGraph';
import { GRAPH_STYLE } from './graphStyle';

interface GraphDetailCardProps {
  node: GraphNode | null;
  open: boolean;
  onClose: () => void;
  onOpenInViewer: (path: string) => void;
}

function DetailNote({ node, onOpenInViewer }: { node: GraphNode; onOpenInViewer: (path: string) => void }) {
  if (node.ghost) {
    return (
      <p className="doc-graph-card-note">
        This file does not exist yet. It is referenced by a <code>[[wikilink]]</code> but has no corresponding{' '}
        <code>.md</code> file.
      </p>
    );
  }
  if (node.linkCount === 0) return <p className="doc-graph-card-note">No links to or from this document.</p>;
  return (
    <button type="button" className="doc-graph-card-open" onClick={() => onOpenInViewer(node.id)}>
      Open in viewer →
    </button>
  );
}

/** The selected node's details, sliding in from the right. */
export function GraphDetailCard({ node, open, onClose, onOpenInViewer }: GraphDetailCardProps) {
  return (
    <aside
      className={`doc-graph-card${open ? ' doc-graph-card--open' : ''}`}
      aria-hidden={!open}
      aria-label="Document details"
    >
      {node && (
        <div className="doc-graph-card-body">
          <button type="button" className="doc-graph-card-close" aria-label="Close details" onClick={onClose}>
            ×
          </button>
          <div
            className="doc-graph-card-kind"
            style={{ color: node.ghost ? GRAPH_STYLE.GHOST_HEX : GRAPH_STYLE.ACCENT_HEX }}
          >
            {node.ghost ? 'Missing file (ghost)' : 'Markdown file'}
          </div>
          <h3 className="doc-graph-card-title">{node.label}</h3>
          <div className="doc-graph-card-id">{node.id}</div>
          <div className="doc-graph-card-facts">
            <div>
              <span className="doc-graph-card-value">{node.linkCount}</span>
              <span className="doc-graph-card-caption">links</span>
            </div>
            <div>
              <span className="doc-graph-card-value">{node.dir}</span>
              <span className="doc-graph-card-caption">directory</span>
            </div>
          </div>
          <DetailNote node={node} onOpenInViewer={onOpenInViewer} />
        </div>
      )}
    </aside>
  );
}
