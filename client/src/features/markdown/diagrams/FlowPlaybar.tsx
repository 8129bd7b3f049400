import type { FlowPlayback } from './useFlowPlayback';

export function FlowPlaybar({ playback, stepCount }: { playback: FlowPlayback; stepCount: number }) {
  const { step, playing } = playback;
  return (
    <div className="flow-playbar">
      <button
        type="button"
        className="flow-playbar-btn"
        aria-label="Previous step"
        disabled={step === null || step === 0}
        onClick={playback.previous}
      >
        ◀
      </button>
      <button
        type="button"
        className="flow-playbar-btn flow-playbar-btn--primary"
        aria-label={playing ? 'Pause' : 'Play'}
        onClick={playback.togglePlay}
      >
        {playing ? '⏸' : '▶'}
      </button>
      <button
        type="button"
        className="flow-playbar-btn"
        aria-label="Next step"
        disabled={step === stepCount - 1}
        onClick={playback.next}
      >
        ▶
      </button>
      <span className="flow-playbar-counter">
        Step {step === null ? '—' : step + 1} / {stepCount}
      </span>
    </div>
  );
}
