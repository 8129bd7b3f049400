import { useEffect, useMemo, useRef, useState } from 'react';
import { runInSlices, WHOLE_AT_ONCE_CHARS } from '../../../shared/backgroundSlices';
import { CHUNK_CHARS, MarkdownSplit, type MarkdownChunk } from './markdownChunks';
import { countForWeight } from '../../../shared/useProgressiveCount';

interface Split {
  content: string;
  chunks: MarkdownChunk[];
  done: boolean;
  split: MarkdownSplit;
}

// The chunks of the first screen: as many as the first piece renders.
function firstScreen(content: string, whole: boolean): Split {
  const split = new MarkdownSplit(content);
  if (whole || content.length <= WHOLE_AT_ONCE_CHARS) return { content, chunks: split.result(), done: true, split };
  let sizes: number[] = [];
  let first = 0;
  // One chunk more than the first piece takes, to know where that piece ends.
  while (!split.done && first >= sizes.length) {
    split.advance(split.count + 1);
    sizes = split.firstChunks().map((chunk) => chunk.text.length);
    first = countForWeight(sizes, 0, CHUNK_CHARS);
  }
  if (split.done) return { content, chunks: split.result(), done: true, split };
  return { content, chunks: split.firstChunks().slice(0, first), done: false, split };
}

/**
 * The source in chunks: a long one gives the chunks of its first screen at once and all of them
 * once the rest is cut, in slices after that first screen. `done` says they are all there. A new
 * text of the document shown (an edit) is cut whole at once, so that the chunks it shares with
 * the last text stay in the page as they are.
 */
export function useMarkdownChunks(
  content: string,
  whole: boolean,
  documentKey: string,
): { chunks: readonly MarkdownChunk[]; done: boolean } {
  const shownKey = useRef<string | null>(null);
  // Whether it is the same document is asked only when the text changes.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- a new key with the same text cuts nothing anew
  const first = useMemo(() => firstScreen(content, whole || shownKey.current === documentKey), [content, whole]);
  useEffect(() => {
    shownKey.current = documentKey;
  }, [documentKey]);
  const [rest, setRest] = useState<{ content: string; chunks: MarkdownChunk[] } | null>(null);
  useEffect(() => {
    if (first.done) return undefined;
    const { split } = first;
    return runInSlices(
      (deadline) => split.advance(Infinity, deadline),
      () => setRest({ content: first.content, chunks: split.result() }),
      'render',
    );
  }, [first]);
  if (first.done) return first;
  if (rest?.content === content) return { chunks: rest.chunks, done: true };
  return first;
}
