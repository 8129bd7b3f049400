import { Minimize2 } from 'lucide-react';

/** Leaves the reading view, which hides everything but the document. */
export function ExitReadingButton({ onExit }: { onExit: () => void }) {
  return (
    <button
      type="button"
      className="docs-exit-fullscreen"
      title="Exit fullscreen (Esc)"
      aria-label="Exit fullscreen"
      onClick={onExit}
    >
      <Minimize2 size={16} aria-hidden />
    </button>
  );
}
