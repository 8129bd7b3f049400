import type { Root } from 'hast';
import Markdown, { type Components } from 'react-markdown';
import type { ReactElement } from 'react';
import { BASE_REHYPE_PLUGINS, REMARK_PLUGINS, markdownTree, type RehypePluginList as PluginList } from '../../lib/markdownTree';
import { keepStartTree, startTree } from '../../lib/startTree';

export { REMARK_PLUGINS };

type Highlight = PluginList[number];

const WITHOUT_HIGHLIGHT: PluginList = BASE_REHYPE_PLUGINS;
const withHighlight = new WeakMap<object, PluginList>();

// [raw HTML, dropping what may steer the window, highlighting]; the highlighter joins once its chunk has loaded. The same list for the
// same highlighter, so that renderings can be reused.
export function markdownRehypePlugins(highlight: Highlight | null): PluginList {
  if (!highlight) return WITHOUT_HIGHLIGHT;
  const key = highlight as object;
  let plugins = withHighlight.get(key);
  if (!plugins) {
    plugins = [...BASE_REHYPE_PLUGINS, highlight];
    withHighlight.set(key, plugins);
  }
  return plugins;
}

/** Whether the list is one of those above, which the workers that parse off the page's thread know. */
export function isStandardRehypePlugins(plugins: PluginList): boolean {
  return plugins === WITHOUT_HIGHLIGHT || withHighlight.get(plugins[plugins.length - 1] as object) === plugins;
}

/**
 * The elements of a tree that markdownTree made (here or in a worker): react-markdown's own last
 * step, fed the finished tree, so that the elements are the same as from the source.
 */
export function elementFromTree(tree: Root, components: Components): ReactElement {
  const given = () => () => tree;
  return Markdown({ children: '', rehypePlugins: [given], components });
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

function newElement(source: string, plugins: PluginList, components: Components): ReactElement {
  const highlighted = plugins !== WITHOUT_HIGHLIGHT;
  const start = isStandardRehypePlugins(plugins) ? startTree(source, highlighted) : null;
  if (start?.tree) return elementFromTree(start.tree, components);
  if (start?.keep) {
    const tree = markdownTree(source, plugins);
    keepStartTree(source, highlighted, tree);
    return elementFromTree(tree, components);
  }
  // react-markdown's component is a plain function of its options: calling it gives its tree.
  return Markdown({ children: source, remarkPlugins: REMARK_PLUGINS, rehypePlugins: plugins, components });
}

export function renderedMarkdown(source: string, plugins: PluginList, components: Components): ReactElement {
  const index = renderings.findIndex(
    (kept) => kept.source === source && kept.plugins === plugins && kept.components === components,
  );
  if (index >= 0) {
    const [kept] = renderings.splice(index, 1);
    renderings.unshift(kept);
    return kept.element;
  }
  const element = newElement(source, plugins, components);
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
