// The Markdown pipeline up to the HTML syntax tree, without React: the page and the workers that
// parse long documents off the page's thread run the same one.
import type { Root } from 'hast';
import type { Options } from 'react-markdown';
import rehypeRaw from 'rehype-raw';
import remarkGfm from 'remark-gfm';
import remarkParse from 'remark-parse';
import remarkRehype from 'remark-rehype';
import { unified } from 'unified';
import { preprocessMarkdown } from '../markdownPreprocess';
import { remarkNestingLimit } from '../nestingLimit';
import { rehypeBlockClasses } from '../rehypeBlockClasses';
import { rehypeDropElements } from '../rehypeDropElements';
import { treeJson } from './treeJson';

export type RehypePluginList = NonNullable<Options['rehypePlugins']>;

export const REMARK_PLUGINS: NonNullable<Options['remarkPlugins']> = [remarkGfm, remarkNestingLimit];
// Raw HTML, then dropping what may steer the window, then the blocks' classes; the highlighter,
// when there is one, after them.
export const BASE_REHYPE_PLUGINS: RehypePluginList = [rehypeRaw, rehypeDropElements, rehypeBlockClasses];

function newProcessor(rehypePlugins: RehypePluginList) {
  return unified()
    .use(remarkParse)
    .use(REMARK_PLUGINS)
    .use(remarkRehype, { allowDangerousHtml: true })
    .use(rehypePlugins)
    .freeze();
}

// One processor per list of plugins: setting the plugins up (the highlighter registers its
// languages) took a quarter of each chunk's time in a worker, and as much again in garbage.
const processors = new WeakMap<RehypePluginList, ReturnType<typeof newProcessor>>();

/** What react-markdown builds from the source before it turns the tree into elements. */
export function markdownTree(source: string, rehypePlugins: RehypePluginList): Root {
  let processor = processors.get(rehypePlugins);
  if (!processor) {
    processor = newProcessor(rehypePlugins);
    processors.set(rehypePlugins, processor);
  }
  return processor.runSync(processor.parse(source), source) as Root;
}

/** A chunk's tree as a worker hands it to the page: from the source as written, as JSON. */
export function chunkTreeJson(text: string, rehypePlugins: RehypePluginList): string {
  return treeJson(markdownTree(preprocessMarkdown(text), rehypePlugins));
}
