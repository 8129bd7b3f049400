import { useEffect, useState } from 'react';
import { loadRehypeHighlight, loadedRehypeHighlight } from '../lib/highlighter';

// The highlighting plugin once its chunk has arrived; null until then (code shows plain).
export function useRehypeHighlight() {
  const [plugin, setPlugin] = useState(loadedRehypeHighlight);
  useEffect(() => {
    if (plugin) return undefined;
    let live = true;
    loadRehypeHighlight().then(
      (arrived) => {
        if (live) setPlugin(() => arrived);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [plugin]);
  return plugin;
}
