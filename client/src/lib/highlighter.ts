// rehype-highlight brings highlight.js's common language set with it; it is loaded on first use
// as a chunk of its own so the main bundle stays small.
import type { Options } from 'react-markdown';

type RehypeHighlight = NonNullable<Options['rehypePlugins']>[number];

let loaded: RehypeHighlight | null = null;
let loading: Promise<RehypeHighlight> | null = null;

// The highlighter only touches code in a pre whose class names a language: fenced code with an
// info string, or such HTML. A text with neither renders the same without it.
const MAY_HOLD_LANGUAGE_CODE = /```|~~~|<code/i;

export function mayNeedHighlight(text: string): boolean {
  return MAY_HOLD_LANGUAGE_CODE.test(text);
}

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
