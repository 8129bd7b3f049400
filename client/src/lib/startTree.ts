// The first document a page load shows is most often the one the last start showed, unchanged:
// its HTML tree is kept from then, so that the start spares the Markdown pipeline, whose first
// run on a page is slow however short the text.
import type { Root } from 'hast';
import { readStored, writeStored } from './storage';
import { treeJson } from './markdownTree';

export const START_TREE_KEY = 'vorlin:start-tree';
// A longer text would make the kept tree too large to read in the first frame.
export const START_TREE_MAX_CHARS = 32_000;
// This module's own address names the build that made the tree (the file name holds its hash):
// another build may build another tree from the same text. Under the dev server the code changes
// while its addresses stay: nothing is kept there.
const MODE = (import.meta as ImportMeta & { env?: { MODE?: string } }).env?.MODE;
const BUILD = MODE === 'development' ? null : import.meta.url;
// Written after the start's frames.
export const KEEP_DELAY_MS = 1000;

interface KeptTree {
  build: string;
  source: string;
  /** Made with the code highlighter, which the start has only when it loaded in time. */
  highlighted: boolean;
  tree: Root;
}

let asked = false;

function keptTree(source: string, highlighted: boolean): Root | null {
  const text = readStored(START_TREE_KEY);
  if (text === null) return null;
  try {
    const kept = JSON.parse(text) as Partial<KeptTree> | null;
    const same = kept?.build === BUILD && kept.source === source && kept.highlighted === highlighted;
    if (same && kept.tree?.type === 'root') return kept.tree;
  } catch {
    // Unreadable: the next tree kept replaces it.
  }
  return null;
}

/**
 * For the page load's first text only: the tree kept for this very text, if any. Otherwise, with
 * `keep`, whether the tree made for it should be kept for the next start.
 */
export function startTree(source: string, highlighted: boolean): { tree: Root | null; keep: boolean } {
  if (asked || BUILD === null) return { tree: null, keep: false };
  asked = true;
  if (source.length > START_TREE_MAX_CHARS) return { tree: null, keep: false };
  const tree = keptTree(source, highlighted);
  return { tree, keep: tree === null };
}

/** Keeps the tree of the start's text once the start is over; the tree itself is not changed. */
export function keepStartTree(source: string, highlighted: boolean, tree: Root): void {
  setTimeout(() => {
    const head = JSON.stringify({ build: BUILD, source, highlighted }).slice(0, -1);
    writeStored(START_TREE_KEY, `${head},"tree":${treeJson(tree)}}`);
  }, KEEP_DELAY_MS);
}
