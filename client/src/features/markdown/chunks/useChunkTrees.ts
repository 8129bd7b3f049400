import { useCallback, useEffect, useRef, useState } from 'react';
import { RENDERED_TREE, requestMarkdownTree, type ChunkTree } from './markdownTreePool';

const BATCH_MS = 16;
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
 * asks only for what changed. Only chunks that `wanted` says may render soon are parsed; the
 * others, once `passFar` says so, count as ready at once and, should they come into the page,
 * render from their tree once `askAgain(index)` brought it (ahead of the chunks still to parse),
 * or from their text;
 * `inPageAgain(text)` lets that tree go once its chunk is in the page.
 */
export function useChunkTrees(
  texts: readonly string[],
  from: number,
  enabled: boolean,
  wanted: (index: number) => boolean = () => true,
  passFar = true,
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
  const wantedNow = useRef(wanted);
  wantedNow.current = wanted;
  const passFarNow = useRef(passFar);
  passFarNow.current = passFar;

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
  const arrived = useCallback(() => {
    if (timer.current !== 0) return;
    timer.current = window.setTimeout(() => {
      timer.current = 0;
      setArrived((count) => count + 1);
    }, BATCH_MS);
  }, []);

  const ask = useCallback(
    (upTo: number) => {
      const current = known.current;
      const end = Math.min(upTo, current.texts.length);
      let passed = false;
      for (; current.asked < current.texts.length; current.asked += 1) {
        const text = current.texts[current.asked];
        if (current.trees.get(text) !== undefined || current.requested.has(text)) continue;
        // A chunk far from the view is not parsed until it comes near it (askAgain): once `passFar`
        // allows, those past the ones asked ahead are passed over up to the next one the view wants.
        if (!wantedNow.current(current.asked)) {
          if (!passFarNow.current) break;
          current.trees.set(text, RENDERED_TREE);
          passed = true;
          continue;
        }
        if (current.asked >= end) break;
        current.requested.add(text);
        const { trees, requested } = current;
        current.cancels.push(
          requestMarkdownTree(text, (parsed) => {
            requested.delete(text);
            if (trees.get(text) === undefined) trees.set(text, parsed);
            // The workers are kept busy between the renders that ask for more.
            ask(current.asked + 1);
            arrived();
          }),
        );
      }
      // Answers on their way render what was passed over with them.
      if (passed && current.requested.size === 0) arrived();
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

  useEffect(() => {
    if (enabled && passFar) ask(known.current.ready + AHEAD);
  }, [enabled, passFar, ask]);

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
  const askAgain = useCallback(
    (index: number) => {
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
            arrived();
          },
          true,
        ),
      );
    },
    [arrived],
  );

  // The chunk whose tree was asked for again is in the page: the tree is let go.
  const inPageAgain = useCallback((text: string) => {
    const current = known.current;
    if (current.again.delete(text) && typeof current.trees.get(text) === 'string')
      current.trees.set(text, RENDERED_TREE);
  }, []);

  const current = known.current;
  if (!enabled) current.ready = texts.length;
  else {
    current.ready = Math.max(current.ready, Math.min(from, texts.length));
    while (current.ready < texts.length && current.trees.get(texts[current.ready]) !== undefined) current.ready += 1;
  }
  return { trees: current.trees, ready: current.ready, rendered, askAgain, inPageAgain };
}
