import { useCallback, useEffect, useRef, useState } from 'react';
import { RENDERED_TREE, requestMarkdownTree, type ChunkTree } from '../lib/markdownTreePool';

const BATCH_MS = 16;
// Trees of chunks far from the view change nothing the reader sees: they are taken in less often,
// each render of the document costing a frame its time.
const FAR_BATCH_MS = 250;
// Trees asked for ahead of the chunks in the page: enough to keep every worker busy, few enough
// that a long document never holds more than these as text waiting to render.
const AHEAD = 48;

interface Known {
  texts: readonly string[];
  trees: Map<string, ChunkTree | undefined>;
  // How many chunks from the start have their tree (or need none): it only grows for one text.
  ready: number;
  // Chunks below this index have been asked for (or need nothing).
  asked: number;
  // Where each text is last: a tree is let go once every chunk with its text is in the page.
  lastIndex: Map<string, number>;
  // Texts on their way (a text that repeats is parsed once).
  requested: Set<string>;
  // Texts whose trees were asked for again: kept until their chunk is in the page.
  again: Set<string>;
  cancels: Array<() => void>;
}

/**
 * The trees of the chunks from `from` on, parsed by the workers; chunks before `from` are the
 * page's own. `ready` counts the chunks from the start that can render now. `rendered(count)`
 * says that the first `count` chunks are in the page: their trees are let go and the next ones
 * asked for. A chunk that stays where it was after an edit keeps what it rendered, so an edit
 * asks only for what changed. Only chunks that `wanted` says may render on arrival get their tree
 * sent back; the others are parsed as well but render from their text if they ever do, or from
 * their tree once `askAgain(index)` brought it (ahead of the chunks still to parse);
 * `inPageAgain(text)` lets that tree go once its chunk is in the page.
 */
export function useChunkTrees(
  texts: readonly string[],
  from: number,
  enabled: boolean,
  wanted: (index: number) => boolean = () => true,
) {
  const known = useRef<Known>({
    texts: [],
    trees: new Map(),
    ready: 0,
    asked: 0,
    lastIndex: new Map(),
    requested: new Set(),
    again: new Set(),
    cancels: [],
  });
  const [, setArrived] = useState(0);
  const timer = useRef(0);
  const due = useRef(0);
  const wantedNow = useRef(wanted);
  wantedNow.current = wanted;

  if (known.current.texts !== texts) {
    const { texts: before, trees: previous } = known.current;
    const trees = new Map<string, ChunkTree | undefined>();
    const lastIndex = new Map<string, number>();
    if (enabled) {
      for (let index = from; index < texts.length; index += 1) {
        const text = texts[index];
        lastIndex.set(text, index);
        let tree = trees.get(text) ?? previous.get(text);
        // A rendered chunk's tree is gone: only the chunk that showed this text in this place has it.
        if (tree === RENDERED_TREE && before[index] !== text) tree = undefined;
        if (tree !== undefined || !trees.has(text)) trees.set(text, tree);
      }
    }
    const asked = Math.min(from, texts.length);
    const { requested, cancels } = known.current;
    known.current = { texts, trees, ready: 0, asked, lastIndex, requested, again: new Set(), cancels };
  }

  // Answers come many a frame: one render for all that came in one.
  const arrived = useCallback((near: boolean) => {
    const wait = near ? BATCH_MS : FAR_BATCH_MS;
    const at = performance.now() + wait;
    if (timer.current !== 0 && due.current <= at) return;
    window.clearTimeout(timer.current);
    due.current = at;
    timer.current = window.setTimeout(() => {
      timer.current = 0;
      setArrived((count) => count + 1);
    }, wait);
  }, []);

  const ask = useCallback(
    (upTo: number) => {
      const current = known.current;
      const end = Math.min(upTo, current.texts.length);
      for (; current.asked < end; current.asked += 1) {
        const text = current.texts[current.asked];
        if (current.trees.get(text) !== undefined || current.requested.has(text)) continue;
        current.requested.add(text);
        const { trees, requested } = current;
        const wanted = wantedNow.current(current.asked);
        current.cancels.push(
          requestMarkdownTree(text, (parsed) => {
            requested.delete(text);
            if (trees.get(text) === undefined) trees.set(text, parsed);
            // The workers are kept busy between the renders that ask for more.
            ask(current.asked + 1);
            arrived(wanted || requested.size === 0);
          }, wanted),
        );
      }
    },
    [arrived],
  );

  useEffect(() => {
    if (!enabled) return undefined;
    const current = known.current;
    ask(current.ready + AHEAD);
    return () => {
      window.clearTimeout(timer.current);
      timer.current = 0;
      for (const cancel of current.cancels.splice(0)) cancel();
      current.requested.clear();
      // What was cancelled is asked for again when the same text comes back.
      current.asked = Math.min(current.asked, current.ready);
    };
  }, [texts, enabled, ask]);

  const rendered = useCallback(
    (count: number) => {
      const current = known.current;
      if (!enabled) return;
      for (let index = Math.max(from, 0); index < Math.min(count, current.texts.length); index += 1) {
        const text = current.texts[index];
        const letGo = (current.lastIndex.get(text) ?? 0) < count && !current.again.has(text);
        if (typeof current.trees.get(text) === 'string' && letGo) {
          current.trees.set(text, RENDERED_TREE);
        }
      }
      ask(count + AHEAD);
    },
    [enabled, from, ask],
  );

  // A chunk whose tree was let go, wanted in the page again: its tree is asked for again, ahead of
  // the chunks still to parse.
  const askAgain = useCallback((index: number) => {
    const current = known.current;
    const text = current.texts[index];
    if (text === undefined || current.trees.get(text) !== RENDERED_TREE || current.requested.has(text)) return;
    current.requested.add(text);
    const { trees, requested, again } = current;
    current.cancels.push(
      requestMarkdownTree(
        text,
        (parsed) => {
          requested.delete(text);
          // Without a tree the chunk parses on the page.
          if (trees.get(text) !== RENDERED_TREE) return;
          trees.set(text, parsed ?? null);
          again.add(text);
          arrived(true);
        },
        true,
        true,
      ),
    );
  }, [arrived]);

  // The chunk whose tree was asked for again is in the page: the tree is let go.
  const inPageAgain = useCallback((text: string) => {
    const current = known.current;
    if (current.again.delete(text) && typeof current.trees.get(text) === 'string') current.trees.set(text, RENDERED_TREE);
  }, []);

  const current = known.current;
  if (!enabled) current.ready = texts.length;
  else {
    current.ready = Math.max(current.ready, Math.min(from, texts.length));
    while (current.ready < texts.length && current.trees.get(texts[current.ready]) !== undefined) current.ready += 1;
  }
  return { trees: current.trees, ready: current.ready, rendered, askAgain, inPageAgain };
}
