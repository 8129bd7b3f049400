import { useEffect, useLayoutEffect, useRef, useState } from 'react';

// Work per piece: well inside the 100 ms in which a click or a key must be answered, leaving room
// for the layout that follows each piece.
const PIECE_BUDGET_MS = 50;

/** How many items from `from` on make up about `weight`; at least one. */
export function countForWeight(sizes: readonly number[], from: number, weight: number, limit = sizes.length): number {
  let count = from;
  let total = 0;
  while (count < limit && (count === from || total + sizes[count] <= weight)) {
    total += sizes[count];
    count += 1;
  }
  return count;
}

// Between pieces the page draws a frame, or, where frames come slowly (software compositing),
// the thread stays free this long for whatever else waits.
const PAUSE_MS = 20;

// A hidden window draws no frames: the first screen waits this long at most.
const FIRST_SCREEN_PAUSE_MS = 250;

// After the next frame or the pause, whichever comes first; the longer pause for a first screen.
function afterFrameOrPause(run: () => void, firstScreen: boolean): () => void {
  let timer = 0;
  let frame = 0;
  const go = () => {
    if (typeof cancelAnimationFrame !== 'undefined') cancelAnimationFrame(frame);
    window.clearTimeout(timer);
    // After the frame's own work, not inside it.
    timer = window.setTimeout(run, 0);
  };
  timer = window.setTimeout(go, firstScreen ? FIRST_SCREEN_PAUSE_MS : PAUSE_MS);
  if (typeof requestAnimationFrame !== 'undefined') frame = requestAnimationFrame(go);
  return () => {
    if (typeof cancelAnimationFrame !== 'undefined') cancelAnimationFrame(frame);
    window.clearTimeout(timer);
  };
}

/**
 * How many of the items to render: the first few at once, then more after each commit, as many
 * as the time the last ones took says fit into one piece, never more than `available` (the items
 * ready to render). Starts again when `resetKey` changes; `sizes` gives each item's weight (its
 * length).
 */
export function useProgressiveCount(
  sizes: readonly number[],
  firstWeight: number,
  resetKey: unknown,
  enabled: boolean,
  available = sizes.length,
) {
  const countFor = (from: number, weight: number) => countForWeight(sizes, from, weight, Math.max(from + 1, available));
  const [state, setState] = useState(() => ({
    key: resetKey,
    count: enabled ? countFor(0, firstWeight) : sizes.length,
  }));
  const perUnit = useRef(0);
  const lastWeight = useRef(firstWeight);
  const started = useRef({ at: 0, from: 0 });

  let count = state.count;
  if (!enabled) count = sizes.length;
  else if (state.key !== resetKey) {
    count = countFor(0, firstWeight);
    started.current = { at: 0, from: 0 };
    setState({ key: resetKey, count });
  }
  count = Math.min(count, sizes.length);

  useLayoutEffect(() => {
    // What the last piece cost, from its render to its commit.
    const { at, from } = started.current;
    if (at > 0 && count > from) {
      const weight = sizes.slice(from, count).reduce((sum, size) => sum + size, 0);
      if (weight > 0) perUnit.current = (performance.now() - at) / weight;
      // Renders between pieces (other state) are no piece's cost.
      started.current = { at: 0, from: count };
    }
  });

  useEffect(() => {
    if (!enabled || count >= Math.min(sizes.length, available)) return undefined;
    // The first screen is drawn before anything follows it.
    const firstScreen = started.current.at === 0 && started.current.from === 0;
    return afterFrameOrPause(() => {
      // A piece grows at most twofold, so that one slow estimate never makes a long piece.
      const weight = Math.min(
        perUnit.current > 0 ? PIECE_BUDGET_MS / perUnit.current : firstWeight,
        2 * lastWeight.current,
      );
      const next = countFor(count, weight);
      lastWeight.current = Math.max(
        firstWeight,
        sizes.slice(count, next).reduce((sum, size) => sum + size, 0),
      );
      started.current = { at: performance.now(), from: count };
      // Not a transition: each piece is small, and its time is measured whole for the next one.
      setState((previous) => (previous.key === resetKey ? { key: resetKey, count: next } : previous));
    }, firstScreen);
  });

  return count;
}
