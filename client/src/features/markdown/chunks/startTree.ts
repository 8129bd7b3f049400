// The first document a page load shows is most often the one the last start showed, unchanged:
// its HTML tree is kept from then, so that the start spares the Markdown pipeline, whose first
// run on a page is slow however short the text, and whose chunk then loads after the first frame.
// The tree kept is the one without highlighting: the highlighter's chunk is seldom in by then.
import type { Root } from 'hast';
import { BUILD } from '../../../shared/buildId';
import { readStored, writeStored } from '../../../shared/storage';
import { treeJson } from './treeJson';

export const START_TREE_KEY = 'vorlin:start-tree';
// A longer text would make the kept tree too large to read in the first frame.
export const START_TREE_MAX_CHARS = 32_000;
// Written after the start's frames.
export const KEEP_DELAY_MS = 1000;

interface KeptTree {
  build: string;
  source: string;
  tree: Root;
}

// The page load's first text, the tree kept for it and whether one should be kept now.
let first: { source: string; tree: Root | null; keeps: boolean } | null = null;
// What is stored, read once a page load.
let stored: KeptTree | null | undefined;

function storedTree(): KeptTree | null {
  if (stored !== undefined) return stored;
  stored = null;
  const text = readStored(START_TREE_KEY);
  if (text === null) return null;
  try {
    const kept = JSON.parse(text) as Partial<KeptTree> | null;
    if (kept?.build === BUILD && typeof kept.source === 'string' && kept.tree?.type === 'root')
      stored = kept as KeptTree;
  } catch {
    // Unreadable: the next tree kept replaces it.
  }
  return stored;
}

// The first text asked about is the page load's first; later texts are not looked up.
function firstText(source: string) {
  if (BUILD === null) return null;
  if (first === null) {
    const short = source.length <= START_TREE_MAX_CHARS;
    const kept = short ? storedTree() : null;
    const tree = kept?.source === source ? kept.tree : null;
    first = { source, tree, keeps: short && tree === null };
  }
  return first.source === source ? first : null;
}

/** Whether a tree is kept for this text, without asking for it: the start may need the pipeline early. */
export function startTreeKept(source: string): boolean {
  return BUILD !== null && source.length <= START_TREE_MAX_CHARS && storedTree()?.source === source;
}

/** For the page load's first text only: the tree (without highlighting) kept for it, if any. */
export function startTree(source: string): Root | null {
  return firstText(source)?.tree ?? null;
}

/** Whether the tree made for this text should be kept for the next start. */
export function keepsStartTree(source: string): boolean {
  return firstText(source)?.keeps ?? false;
}

/**
 * Keeps the text's tree without highlighting once the start is over; `tree` gives it then, and
 * what it gives is not changed.
 */
export function keepStartTree(source: string, tree: () => Root): void {
  if (first?.source === source) first.keeps = false;
  setTimeout(() => {
    const head = JSON.stringify({ build: BUILD, source }).slice(0, -1);
    writeStored(START_TREE_KEY, `${head},"tree":${treeJson(tree())}}`);
  }, KEEP_DELAY_MS);
}
