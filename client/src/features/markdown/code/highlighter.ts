// rehype-highlight brings highlight.js's common language set with it; it is loaded on first use
// as a chunk of its own so the main bundle stays small.
import type { Options } from 'react-markdown';
import { lazyModule } from '../../../shared/lazyModule';

type RehypeHighlight = NonNullable<Options['rehypePlugins']>[number];

// The highlighter only touches code in a pre whose class names a language: fenced code with an
// info string, or such HTML. A text with neither renders the same without it.
const MAY_HOLD_LANGUAGE_CODE = /```|~~~|<code/i;

export function mayNeedHighlight(text: string): boolean {
  return MAY_HOLD_LANGUAGE_CODE.test(text);
}

export const rehypeHighlightModule = lazyModule(() =>
  import('rehype-highlight').then((module) => module.default as RehypeHighlight),
);

export const loadRehypeHighlight = rehypeHighlightModule.load;
