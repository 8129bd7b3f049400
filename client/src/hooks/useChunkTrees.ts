import { useEffect, useRef, useState } from 'react';
import { requestMarkdownTree, type ChunkTree } from '../lib/markdownTreePool';

const BATCH_MS = 16;

interface Known {
  texts: readonly string[];
  trees: Map<string, ChunkTree | undefined>;
  // How many chunks from the start have their tree (or need none): it only grows for one text.
  ready: number;
}

/**
 * The trees of the chunks from `from` on, parsed by the workers; chunks before `from` are the
 * page's own. `ready` counts the chunks from the start that can render now. A chunk whose text
 * was parsed for the previous text keeps its tree, so an edit asks only for what changed.
 */
export function useChunkTrees(texts: readonly string[], from: number, enabled: boolean) {
  const known = useRef<Known>({ texts: [], trees: new Map(), ready: 0 });
  const [, setArrived] = useState(0);

  if (known.current.texts !== texts) {
    const previous = known.current.trees;
    const trees = new Map<string, ChunkTree | undefined>();
    if (enabled) {
      for (let index = from; index < texts.length; index += 1) {
        if (!trees.has(texts[index])) trees.set(texts[index], previous.get(texts[index]));
      }
    }
    known.current = { texts, trees, ready: 0 };
  }

  useEffect(() => {
    if (!enabled) return undefined;
    const { trees } = known.current;
    let timer = 0;
    // Answers come many a frame: one render for all that came in one.
    const arrived = () => {
      timer ||= window.setTimeout(() => {
        timer = 0;
        setArrived((count) => count + 1);
      }, BATCH_MS);
    };
    const cancels: Array<() => void> = [];
    for (const [text, tree] of trees) {
      if (tree !== undefined) continue;
      cancels.push(
        requestMarkdownTree(text, (parsed) => {
          trees.set(text, parsed);
          arrived();
        }),
      );
    }
    return () => {
      window.clearTimeout(timer);
      for (const cancel of cancels) cancel();
    };
  }, [texts, enabled]);

  const current = known.current;
  if (!enabled) current.ready = texts.length;
  else {
    current.ready = Math.max(current.ready, Math.min(from, texts.length));
    while (current.ready < texts.length && current.trees.get(texts[current.ready]) !== undefined) current.ready += 1;
  }
  return { trees: current.trees, ready: current.ready };
}
