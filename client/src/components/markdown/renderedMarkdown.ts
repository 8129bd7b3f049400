import Markdown, { type Components, type Options } from 'react-markdown';
import type { ReactElement } from 'react';
import remarkGfm from 'remark-gfm';
import rehypeRaw from 'rehype-raw';
import { remarkNestingLimit } from '../../lib/nestingLimit';
import { rehypeDropElements } from '../../lib/rehypeDropElements';

type PluginList = NonNullable<Options['rehypePlugins']>;
type Highlight = PluginList[number];

export const REMARK_PLUGINS: NonNullable<Options['remarkPlugins']> = [remarkGfm, remarkNestingLimit];

const WITHOUT_HIGHLIGHT: PluginList = [rehypeRaw, rehypeDropElements];
const withHighlight = new WeakMap<object, PluginList>();

// [raw HTML, dropping what may steer the window, highlighting]; the highlighter joins once its chunk has loaded. The same list for the
// same highlighter, so that renderings can be reused.
export function markdownRehypePlugins(highlight: Highlight | null): PluginList {
  if (!highlight) return WITHOUT_HIGHLIGHT;
  const key = highlight as object;
  let plugins = withHighlight.get(key);
  if (!plugins) {
    plugins = [rehypeRaw, rehypeDropElements, highlight];
    withHighlight.set(key, plugins);
  }
  return plugins;
}

interface Rendering {
  source: string;
  plugins: PluginList;
  components: Components;
  element: ReactElement;
}

// Going back and forth between documents shows the same few texts again; their element trees
// are kept so that only React's own work is left. The trees read everything that varies from
// MarkdownRenderContext, so one tree serves every place that shows the text. A long document
// comes in many chunks: what is kept is bounded by the length of the source.
const KEPT_RENDERINGS = 4;
const KEPT_SOURCE_CHARS = 1_000_000;
const renderings: Rendering[] = [];

export function renderedMarkdown(source: string, plugins: PluginList, components: Components): ReactElement {
  const index = renderings.findIndex(
    (kept) => kept.source === source && kept.plugins === plugins && kept.components === components,
  );
  if (index >= 0) {
    const [kept] = renderings.splice(index, 1);
    renderings.unshift(kept);
    return kept.element;
  }
  // react-markdown's component is a plain function of its options: calling it gives its tree.
  const element = Markdown({ children: source, remarkPlugins: REMARK_PLUGINS, rehypePlugins: plugins, components });
  renderings.unshift({ source, plugins, components, element });
  let kept = 0;
  let chars = 0;
  while (kept < renderings.length && (kept < KEPT_RENDERINGS || chars + renderings[kept].source.length <= KEPT_SOURCE_CHARS)) {
    chars += renderings[kept].source.length;
    kept += 1;
  }
  renderings.length = kept;
  return element;
}
