import { useEffect, useMemo, useState } from 'react';
import { loadRehypeHighlight, loadedRehypeHighlight, mayNeedHighlight } from '../lib/highlighter';

/**
 * The highlighting plugin for this text: null when the text has no code it would touch, and until
 * its chunk has arrived (code shows plain meanwhile). Only a text that needs it loads it.
 */
export function useRehypeHighlight(text: string) {
  const needed = useMemo(() => mayNeedHighlight(text), [text]);
  const [plugin, setPlugin] = useState(loadedRehypeHighlight);
  useEffect(() => {
    if (plugin || !needed) return undefined;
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
  }, [plugin, needed]);
  return needed ? plugin : null;
}
