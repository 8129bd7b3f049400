export function ExpandDiagramButton({ onClick }: { onClick: () => void }) {
  return (
    <button
      type="button"
      className="md-zoomable-hint md-zoomable-hint--button"
      title="Expand diagram"
      aria-label="Expand diagram"
      onClick={onClick}
    >
      ⛶
    </button>
  );
}
