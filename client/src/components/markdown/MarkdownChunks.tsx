import type { Root } from 'hast';
import { memo, useEffect, useMemo } from 'react';
import type { Components, Options } from 'react-markdown';
import { useChunkTrees } from '../../hooks/useChunkTrees';
import { countForWeight, useProgressiveCount } from '../../hooks/useProgressiveCount';
import { CHUNK_CHARS, type MarkdownChunk } from '../../lib/markdownChunks';
import { preprocessMarkdown } from '../../lib/markdownPreprocess';
import { markdownTreeWorkersAvailable, RENDERED_TREE, type ChunkTree } from '../../lib/markdownTreePool';
import { ChunkLineOffsetContext } from './MarkdownRenderContext';
import { elementFromTree, isStandardRehypePlugins, renderedMarkdown } from './renderedMarkdown';

type PluginList = NonNullable<Options['rehypePlugins']>;

interface ChunkProps {
  text: string;
  /** Parsed by a worker (highlighted there), as JSON; else the page parses the text with `plugins`. */
  tree: ChunkTree | undefined;
  plugins: PluginList;
  components: Components;
}

// A chunk parses again only when its own text changes: an edit elsewhere leaves it as it is. Once
// its worker's tree is let go it keeps the elements it made from it.
const Chunk = memo(function Chunk({ text, tree, plugins, components }: ChunkProps) {
  const fromWorker = typeof tree === 'string';
  const ownPlugins = fromWorker ? null : plugins;
  return useMemo(
    () =>
      fromWorker && tree !== RENDERED_TREE
        ? elementFromTree(JSON.parse(tree) as Root, components)
        : renderedMarkdown(preprocessMarkdown(text), plugins, components),
    // The tree matters only the first time.
    [text, fromWorker, ownPlugins, components],
  );
});

interface MarkdownChunksProps {
  chunks: readonly MarkdownChunk[];
  plugins: PluginList;
  components: Components;
  /** Another document: its first screen comes first again. */
  documentKey: string;
  /** Render every chunk at once (the export's static markup). */
  whole: boolean;
  /** Called once every chunk of this text is in the page. */
  onComplete?: () => void;
}

/**
 * The chunks of one document, the first screen at once and the rest in pieces after it, parsed
 * off the page's thread where workers run. Each chunk of a long document has a box of its own, so
 * that a new piece lays out only itself.
 */
export function MarkdownChunks({ chunks, plugins, components, documentKey, whole, onComplete }: MarkdownChunksProps) {
  const sizes = useMemo(() => chunks.map((chunk) => chunk.text.length), [chunks]);
  const texts = useMemo(() => chunks.map((chunk) => chunk.text), [chunks]);
  const first = countForWeight(sizes, 0, CHUNK_CHARS);
  const offThread = !whole && chunks.length > first && isStandardRehypePlugins(plugins) && markdownTreeWorkersAvailable();
  const { trees, ready, rendered } = useChunkTrees(texts, first, offThread);
  const shown = useProgressiveCount(sizes, CHUNK_CHARS, documentKey, !whole, ready);
  useEffect(() => rendered(shown), [rendered, shown, texts]);
  const complete = shown >= chunks.length;
  useEffect(() => {
    if (complete) onComplete?.();
  }, [complete, chunks, onComplete]);
  const boxed = !whole && chunks.length > 1;
  return (
    <>
      {chunks.slice(0, shown).map((chunk, index) => {
        const rendered = (
          <ChunkLineOffsetContext.Provider key={index} value={chunk.lineOffset}>
            <Chunk text={chunk.text} tree={trees.get(chunk.text)} plugins={plugins} components={components} />
          </ChunkLineOffsetContext.Provider>
        );
        return boxed ? (
          <div key={index} className="markdown-chunk">
            {rendered}
          </div>
        ) : (
          rendered
        );
      })}
    </>
  );
}
