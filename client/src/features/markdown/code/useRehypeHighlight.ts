import { useMemo } from 'react';
import { mayNeedHighlight, rehypeHighlightModule } from './highlighter';
import { useLazyModule } from '../../../shared/useLazyModule';

/**
 * The highlighting plugin for this text: null when the text has no code it would touch, and until
 * its chunk has arrived (code shows plain meanwhile). Only a text that needs it loads it.
 */
export function useRehypeHighlight(text: string) {
  const needed = useMemo(() => mayNeedHighlight(text), [text]);
  const plugin = useLazyModule(rehypeHighlightModule, needed);
  return needed ? plugin : null;
}
