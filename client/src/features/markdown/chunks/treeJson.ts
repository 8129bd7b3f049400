import type { Root } from 'hast';

const HEADING = /^h[1-6]$/;

// Only headings read their source position (for their line); without the others the tree takes a
// fraction of the text and of the page's time to read.
function headingPositionsOnly(this: unknown, key: string, value: unknown): unknown {
  if (key !== 'position') return value;
  const node = this as { type?: string; tagName?: string };
  return node.type === 'element' && HEADING.test(node.tagName ?? '') ? value : undefined;
}

/** A tree as JSON, as the page turns it into elements; the tree itself is left as it is. */
export function treeJson(tree: Root): string {
  return JSON.stringify(tree, headingPositionsOnly);
}
