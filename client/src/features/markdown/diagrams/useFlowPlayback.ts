import { useCallback, useEffect, useState } from 'react';
import { FLOW_PLAY_INTERVAL_MS } from './flowLayout';

export interface FlowPlayback {
  /** Null while nothing is lit, else an index into the play order. */
  step: number | null;
  playing: boolean;
  togglePlay: () => void;
  previous: () => void;
  next: () => void;
  reset: () => void;
}

export function useFlowPlayback(stepCount: number): FlowPlayback {
  const [step, setStep] = useState<number | null>(null);
  const [playing, setPlaying] = useState(false);
  const last = stepCount - 1;

  useEffect(() => {
    if (!playing) return;
    const timer = setInterval(() => {
      setStep((current) => {
        const advanced = current === null ? 0 : current + 1;
        if (advanced > last) {
          setPlaying(false);
          return null;
        }
        return advanced;
      });
    }, FLOW_PLAY_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [playing, last]);

  const togglePlay = useCallback(() => {
    if (step === last) setStep(null);
    setPlaying((current) => !current);
  }, [step, last]);
  const previous = useCallback(() => {
    setPlaying(false);
    setStep((current) => (current === null || current === 0 ? null : current - 1));
  }, []);
  const next = useCallback(() => {
    setPlaying(false);
    setStep((current) => (current === null ? 0 : Math.min(last, current + 1)));
  }, [last]);
  const reset = useCallback(() => {
    setPlaying(false);
    setStep(null);
  }, []);

  return { step, playing, togglePlay, previous, next, reset };
}
