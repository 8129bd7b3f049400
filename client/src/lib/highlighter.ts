// rehype-highlight brings highlight.js's common language set with it; it is loaded on first use
// as a chunk of its own so the main bundle stays small.
import type { Options } from 'react-markdown';

type RehypeHighlight = NonNullable<Options['rehypePlugins']>[number];

let loaded: RehypeHighlight | null = null;
let loading: Promise<RehypeHighlight> | null = null;

export function loadedRehypeHighlight(): RehypeHighlight | null {
  return loaded;
}

export function loadRehypeHighlight(): Promise<RehypeHighlight> {
  loading ??= import('rehype-highlight').then((module) => {
    loaded = module.default as RehypeHighlight;
    return loaded;
  });
  return loading;
}
