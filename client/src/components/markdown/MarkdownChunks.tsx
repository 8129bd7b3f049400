import { memo, useEffect, useMemo } from 'react';
import type { Components, Options } from 'react-markdown';
import { useProgressiveCount } from '../../hooks/useProgressiveCount';
import { CHUNK_CHARS, type MarkdownChunk } from '../../lib/markdownChunks';
import { preprocessMarkdown } from '../../lib/markdownPreprocess';
import { ChunkLineOffsetContext } from './MarkdownRenderContext';
import { renderedMarkdown } from './renderedMarkdown';

type PluginList = NonNullable<Options['rehypePlugins']>;

interface ChunkProps {
  text: string;
  plugins: PluginList;
  components: Components;
}

// A chunk parses again only when its own text changes: an edit elsewhere leaves it as it is.
const Chunk = memo(function Chunk({ text, plugins, components }: ChunkProps) {
  return useMemo(() => renderedMarkdown(preprocessMarkdown(text), plugins, components), [text, plugins, components]);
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

/** The chunks of one document, the first screen at once and the rest in pieces after it. */
export function MarkdownChunks({ chunks, plugins, components, documentKey, whole, onComplete }: MarkdownChunksProps) {
  const sizes = useMemo(() => chunks.map((chunk) => chunk.text.length), [chunks]);
  const shown = useProgressiveCount(sizes, CHUNK_CHARS, documentKey, !whole);
  const complete = shown >= chunks.length;
  useEffect(() => {
    if (complete) onComplete?.();
  }, [complete, chunks, onComplete]);
  return (
    <>
      {chunks.slice(0, shown).map((chunk, index) => (
        <ChunkLineOffsetContext.Provider key={index} value={chunk.lineOffset}>
          <Chunk text={chunk.text} plugins={plugins} components={components} />
        </ChunkLineOffsetContext.Provider>
      ))}
    </>
  );
}
