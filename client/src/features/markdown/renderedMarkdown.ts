import type { Root } from 'hast';
import Markdown, { type Components } from 'react-markdown';
import type { ReactElement } from 'react';
import type { RehypePluginList as PluginList } from './chunks/markdownTree';
import { markdownPipeline, type MarkdownPipeline } from './markdownPipeline';
import { keepStartTree, keepsStartTree, startTree } from './chunks/startTree';

type Highlight = PluginList[number];

const withHighlight = new WeakMap<object, PluginList>();

// [raw HTML, dropping what may steer the window, highlighting]; the highlighter joins once its
// chunk has loaded. The same list for the same highlighter, so that renderings can be reused.
export function markdownRehypePlugins(pipeline: MarkdownPipeline, highlight: Highlight | null): PluginList {
  if (!highlight) return pipeline.BASE_REHYPE_PLUGINS;
  const key = highlight as object;
  let plugins = withHighlight.get(key);
  if (!plugins) {
    plugins = [...pipeline.BASE_REHYPE_PLUGINS, highlight];
    withHighlight.set(key, plugins);
  }
  return plugins;
}

/** Whether the list is one of those above, which the workers that parse off the page's thread know. */
export function isStandardRehypePlugins(plugins: PluginList | null): boolean {
  if (!plugins) return false;
  return (
    plugins === markdownPipeline.loaded()?.BASE_REHYPE_PLUGINS ||
    withHighlight.get(plugins[plugins.length - 1] as object) === plugins
  );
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
  /** Null for the tree the last start kept, shown before the pipeline was in. */
  plugins: PluginList | null;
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

// The tree the last start kept is the one the standard list without highlighting makes.
function sameRendering(kept: Rendering, source: string, plugins: PluginList | null, components: Components) {
  if (kept.source !== source || kept.components !== components) return false;
  return (
    kept.plugins === plugins || (kept.plugins === null && plugins === markdownPipeline.loaded()?.BASE_REHYPE_PLUGINS)
  );
}

function newElement(source: string, plugins: PluginList | null, components: Components): ReactElement | null {
  const pipeline = markdownPipeline.loaded();
  const plain = plugins === null || plugins === pipeline?.BASE_REHYPE_PLUGINS;
  const start = plain ? startTree(source) : null;
  if (start) return elementFromTree(start, components);
  if (!plugins || !pipeline) return null;
  if (isStandardRehypePlugins(plugins) && keepsStartTree(source)) {
    if (plain) {
      const tree = pipeline.markdownTree(source, plugins);
      keepStartTree(source, () => tree);
      return elementFromTree(tree, components);
    }
    keepStartTree(source, () => pipeline.markdownTree(source, pipeline.BASE_REHYPE_PLUGINS));
  }
  // react-markdown's component is a plain function of its options: calling it gives its tree.
  return Markdown({ children: source, remarkPlugins: pipeline.REMARK_PLUGINS, rehypePlugins: plugins, components });
}

/**
 * The elements of the source. With no plugins (the pipeline's chunk is still on its way) only the
 * tree the last start kept for it renders; null otherwise.
 */
export function renderedMarkdown(
  source: string,
  plugins: PluginList | null,
  components: Components,
): ReactElement | null {
  const index = renderings.findIndex((kept) => sameRendering(kept, source, plugins, components));
  if (index >= 0) {
    const [kept] = renderings.splice(index, 1);
    renderings.unshift(kept);
    return kept.element;
  }
  const element = newElement(source, plugins, components);
  if (!element) return null;
  renderings.unshift({ source, plugins, components, element });
  let kept = 0;
  let chars = 0;
  while (
    kept < renderings.length &&
    (kept < KEPT_RENDERINGS || chars + renderings[kept].source.length <= KEPT_SOURCE_CHARS)
  ) {
    chars += renderings[kept].source.length;
    kept += 1;
  }
  renderings.length = kept;
  return element;
}
