// Raw HTML in a document may not steer or restyle the window: a meta element can refresh the page
// to another address, a base element changes how every address resolves, and a style element's
// rules apply to the whole program. Style attributes stay.
import type { Element, Root, RootContent } from 'hast';

export const DROPPED_ELEMENTS: ReadonlySet<string> = new Set(['meta', 'base', 'style']);

export function rehypeDropElements() {
  return (tree: Root) => {
    const stack: Array<Root | Element> = [tree];
    while (stack.length > 0) {
      const node = stack.pop()!;
      const kept: RootContent[] = [];
      for (const child of node.children) {
        if (child.type === 'element' && DROPPED_ELEMENTS.has(child.tagName)) continue;
        kept.push(child);
        if (child.type === 'element') stack.push(child);
      }
      if (kept.length !== node.children.length) node.children = kept as typeof node.children;
    }
    return tree;
  };
}
