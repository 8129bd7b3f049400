// The document map's heading tree, the ids of its branches and its rows with every branch open,
// made in one pass over the headings that can stop at a deadline: a 10 MB document has tens of
// thousands of headings, more than the page's thread can go through in one piece.
import type { HeadingEntry, HeadingNode } from './headings';

export interface MapRow {
  node: HeadingNode;
  depth: number;
}

export interface HeadingMap {
  headings: readonly HeadingEntry[];
  tree: HeadingNode[];
  /** The ids of the headings with headings under them. */
  branches: Set<string>;
  /** Every heading in order with its depth: the rows of the map with every branch open. */
  openRows: MapRow[];
}

export class HeadingMapBuild {
  readonly map: HeadingMap;
  private readonly stack: HeadingNode[] = [];
  private at = 0;

  constructor(headings: readonly HeadingEntry[]) {
    this.map = { headings, tree: [], branches: new Set(), openRows: [] };
  }

  get done(): boolean {
    return this.at >= this.map.headings.length;
  }

  /** Goes on until every heading is in or `deadline` (a performance.now()); true once done. */
  advance(deadline = Infinity): boolean {
    const { headings, tree, branches, openRows } = this.map;
    const stack = this.stack;
    while (this.at < headings.length) {
      const entry = headings[this.at];
      this.at += 1;
      const node: HeadingNode = { id: entry.id, text: entry.text, level: entry.level, line: entry.line, children: [] };
      while (stack.length > 0 && stack[stack.length - 1].level >= entry.level) stack.pop();
      const parent = stack[stack.length - 1];
      if (parent) {
        parent.children.push(node);
        branches.add(parent.id);
      } else tree.push(node);
      openRows.push({ node, depth: stack.length });
      stack.push(node);
      // The clock is read now and then: reading it costs more than a heading.
      if (this.at % 512 === 0 && performance.now() >= deadline) break;
    }
    return this.done;
  }
}

export function buildHeadingMap(headings: readonly HeadingEntry[]): HeadingMap {
  const build = new HeadingMapBuild(headings);
  build.advance();
  return build.map;
}

export function buildHeadingTree(entries: readonly HeadingEntry[]): HeadingNode[] {
  return buildHeadingMap(entries).tree;
}
