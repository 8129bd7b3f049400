import type { Root } from 'hast';
import { memo, useContext, useEffect, useMemo, useRef, type ReactElement } from 'react';
import type { Components, Options } from 'react-markdown';
import { useChunkTrees } from './useChunkTrees';
import { useChunkWindow } from './useChunkWindow';
import { countForWeight, useProgressiveCount } from '../../../shared/useProgressiveCount';
import { chunkRuns, WINDOWED_MIN_CHUNKS } from './chunkWindow';
import { CHUNK_INDEX_ATTRIBUTE } from './chunkWindowHandle';
import type { HeadingIdLookup } from '../headings/headings';
import { CHUNK_CHARS, type MarkdownChunk } from './markdownChunks';
import { preprocessMarkdown } from '../markdownPreprocess';
import { markdownTreeWorkersAvailable, RENDERED_TREE, type ChunkTree } from './markdownTreePool';
import { ChunkLineOffsetContext, MarkdownRenderContext } from '../MarkdownRenderContext';
import { elementFromTree, isStandardRehypePlugins, renderedMarkdown } from '../renderedMarkdown';

type PluginList = NonNullable<Options['rehypePlugins']>;

interface ChunkProps {
  text: string;
  /** Parsed by a worker (highlighted there), as JSON; else the page parses the text with `plugins`. */
  tree: ChunkTree | undefined;
  /** Null until the pipeline's chunk is in: only the tree the last start kept renders then. */
  plugins: PluginList | null;
  components: Components;
  /** The elements of chunks that left the page, for when they come back. */
  cache?: ElementCache;
}

// Chunks that come back into the page as the reader scrolls back and forth render again from
// these; older ones parse again.
const CACHED_CHUNKS = 96;

type ElementCache = Map<string, ReactElement>;

const NO_HEADINGS: HeadingIdLookup = { get: () => undefined, found: () => [], all: () => [] };

// A chunk parses again only when its own text changes: an edit elsewhere leaves it as it is. Once
// its worker's tree is let go it keeps the elements it made from it.
const Chunk = memo(function Chunk({ text, tree, plugins, components, cache }: ChunkProps) {
  const fromWorker = typeof tree === 'string';
  const ownPlugins = fromWorker ? null : plugins;
  return useMemo(() => {
    const cached = cache?.get(text);
    if (cached) {
      // The newest last, so that the oldest goes first.
      cache?.delete(text);
      cache?.set(text, cached);
      return cached;
    }
    const element =
      fromWorker && tree !== RENDERED_TREE
        ? elementFromTree(JSON.parse(tree) as Root, components)
        : renderedMarkdown(preprocessMarkdown(text), plugins, components);
    if (cache && element) {
      cache.set(text, element);
      if (cache.size > CACHED_CHUNKS) cache.delete(cache.keys().next().value as string);
    }
    return element;
    // The tree matters only the first time.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [text, fromWorker, ownPlugins, components, cache]);
});

interface MarkdownChunksProps {
  chunks: readonly MarkdownChunk[];
  plugins: PluginList | null;
  components: Components;
  /** Another document: its first screen comes first again. */
  documentKey: string;
  /** Render every chunk at once (the export's static markup). */
  whole: boolean;
  /** Called once every chunk of this text is in the page. */
  onComplete?: () => void;
  /**
   * Whether every heading of the text has been found: until then chunks far from the view wait,
   * as one of their headings would find all those before it on the page's thread at once.
   */
  headingsFound?: boolean;
  /**
   * The chunks of the first screen of a long text whose other chunks are still being cut: they
   * are laid out as the long text will be, so that its chunks stay in the page when the rest comes.
   */
  firstOfMore?: boolean;
}

/**
 * The chunks of one document, the first screen at once and the rest in pieces after it, parsed
 * off the page's thread where workers run. Each chunk of a long document has a box of its own, so
 * that a new piece lays out only itself.
 */
export function MarkdownChunks({
  chunks,
  plugins,
  components,
  documentKey,
  whole,
  onComplete,
  headingsFound = true,
  firstOfMore = false,
}: MarkdownChunksProps) {
  const sizes = useMemo(() => chunks.map((chunk) => chunk.text.length), [chunks]);
  const texts = useMemo(() => chunks.map((chunk) => chunk.text), [chunks]);
  const first = countForWeight(sizes, 0, CHUNK_CHARS);
  const offThread =
    !whole && chunks.length > first && isStandardRehypePlugins(plugins) && markdownTreeWorkersAvailable();
  // Read when trees are asked for, after the window below has seen the view.
  const nearView = useRef<(index: number) => boolean>(() => true);
  const { trees, ready, rendered, askAgain, inPageAgain } = useChunkTrees(
    texts,
    first,
    offThread,
    (index) => nearView.current(index),
    headingsFound,
  );
  const windowed = !whole && (firstOfMore || chunks.length >= WINDOWED_MIN_CHUNKS);
  // Once the window keeps to a view it renders what is near it: counting pieces up would only
  // render the whole list again at each one.
  const windowActive = useRef(false);
  const progressive = useProgressiveCount(
    sizes,
    CHUNK_CHARS,
    documentKey,
    !whole && !(windowed && windowActive.current),
    ready,
  );
  const headingIdsByLine = useContext(MarkdownRenderContext)?.headingIdsByLine ?? NO_HEADINGS;
  // A windowed document renders only what is near the view: it is all in once every chunk is
  // parsed, and each chunk renders when it comes near the view.
  const view = useChunkWindow({
    chunks,
    enabled: windowed,
    progressive,
    parsed: Math.max(first, ready),
    headingIdsByLine,
  });
  const { shown } = view;
  nearView.current = view.nearView;
  windowActive.current = view.active;
  useEffect(() => rendered(shown), [rendered, shown, texts]);
  const complete = !firstOfMore && shown >= chunks.length;
  useEffect(() => {
    if (complete) onComplete?.();
  }, [complete, chunks, onComplete]);
  const cache = useMemo(
    () => (windowed ? new Map<string, ReactElement>() : undefined),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- other plugins or components draw the trees anew
    [windowed, plugins, components],
  );
  // The texts of the chunks in the page as last drawn, by index.
  const inPage = useRef(new Map<number, string>());
  // A chunk coming into the page whose tree was let go stands in until a worker has parsed it
  // again, unless the view keeps to it or about it: parsed here it would hold the page for a frame.
  const waitsForTree = (index: number) => {
    const { text } = chunks[index];
    return (
      offThread &&
      view.active &&
      !view.settling &&
      inPage.current.get(index) !== text &&
      trees.get(text) === RENDERED_TREE &&
      !cache?.has(text)
    );
  };
  const runs = windowed ? chunkRuns(chunks.length, view.mounted) : [];
  const waiting = runs.flatMap((run) => (run.mounted && waitsForTree(run.index) ? [run.index] : []));
  useEffect(() => {
    inPage.current.clear();
    for (const index of waiting) askAgain(index);
    for (const run of runs) {
      if (!run.mounted || waiting.includes(run.index)) continue;
      inPage.current.set(run.index, chunks[run.index].text);
      inPageAgain(chunks[run.index].text);
    }
  });
  const chunkAt = (index: number) => (
    <ChunkLineOffsetContext.Provider value={chunks[index].lineOffset}>
      <Chunk
        text={chunks[index].text}
        tree={trees.get(chunks[index].text)}
        plugins={plugins}
        components={components}
        cache={cache}
      />
    </ChunkLineOffsetContext.Provider>
  );
  if (windowed) {
    return (
      <div className="markdown-chunks" ref={view.wrapperRef} data-all-rendered={complete ? 'true' : undefined}>
        {runs.map((run) =>
          run.mounted && waiting.includes(run.index) ? (
            <div
              key={`wait-${run.index}`}
              className="markdown-chunk-gap"
              style={{ height: view.heightOf(run.index, run.index + 1) }}
            />
          ) : run.mounted ? (
            <div
              key={run.index}
              className="markdown-chunk"
              {...{ [CHUNK_INDEX_ATTRIBUTE]: run.index }}
              ref={view.boxRef(run.index)}
            >
              {chunkAt(run.index)}
            </div>
          ) : (
            <div
              key={`gap-${run.first}`}
              className="markdown-chunk-gap"
              style={{ height: view.heightOf(run.first, run.end) }}
            />
          ),
        )}
      </div>
    );
  }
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
