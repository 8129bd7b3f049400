import { useEffect, useLayoutEffect, useRef, useState } from 'react';

// Work per piece: well inside the 100 ms in which a click or a key must be answered, leaving room
// for the layout that follows each piece.
const PIECE_BUDGET_MS = 40;

/**
 * How many of the items to render: the first few at once, then more after each commit, as many
 * as the time the last ones took says fit into one piece. Starts again when `resetKey` changes;
 * `sizes` gives each item's weight (its length).
 */
export function useProgressiveCount(sizes: readonly number[], firstWeight: number, resetKey: unknown, enabled: boolean) {
  const countFor = (from: number, weight: number) => {
    let count = from;
    let total = 0;
    while (count < sizes.length && (count === from || total + sizes[count] <= weight)) {
      total += sizes[count];
      count += 1;
    }
    return count;
  };
  const [state, setState] = useState(() => ({ key: resetKey, count: enabled ? countFor(0, firstWeight) : sizes.length }));
  const perUnit = useRef(0);
  const started = useRef({ at: 0, from: 0 });

  let count = state.count;
  if (!enabled) count = sizes.length;
  else if (state.key !== resetKey) {
    count = countFor(0, firstWeight);
    setState({ key: resetKey, count });
  }
  count = Math.min(count, sizes.length);

  useLayoutEffect(() => {
    // What the last piece cost, from its render to its commit.
    const { at, from } = started.current;
    if (at > 0 && count > from) {
      const weight = sizes.slice(from, count).reduce((sum, size) => sum + size, 0);
      if (weight > 0) perUnit.current = (performance.now() - at) / weight;
    }
  });

  useEffect(() => {
    if (!enabled || count >= sizes.length) return undefined;
    const timer = window.setTimeout(() => {
      const weight = perUnit.current > 0 ? PIECE_BUDGET_MS / perUnit.current : firstWeight;
      const next = countFor(count, weight);
      started.current = { at: performance.now(), from: count };
      // Not a transition: each piece is small, and its time is measured whole for the next one.
      setState((previous) => (previous.key === resetKey ? { key: resetKey, count: next } : previous));
    }, 0);
    return () => window.clearTimeout(timer);
  });

  return count;
}
