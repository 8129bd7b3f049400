export function GraphLoadingOverlay() {
  return (
    <div className="doc-graph-overlay">
      <div className="spinner" role="status" aria-label="Loading document graph" />
    </div>
  );
}

export function GraphErrorOverlay({ message, onRetry }: { message: string; onRetry: () => void }) {
  return (
    <div className="doc-graph-overlay doc-graph-overlay--error">
      <p role="alert">Error: {message}</p>
      <button type="button" className="doc-graph-retry" onClick={onRetry}>
        Retry
      </button>
    </div>
  );
}

export function GraphSimulatingNote() {
  return <div className="doc-graph-simulating">simulating…</div>;
}
