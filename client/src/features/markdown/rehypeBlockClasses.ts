// Paragraphs, lists, quotes, rules and tables take their look from classes of the stylesheet
// rather than from a style of their own each: the page styles them alike at a fraction of the
// cost, and the elements need no component of their own. A table sits in a wrapper that scrolls.
import type { Element, ElementContent, Root } from 'hast';

export const BLOCK_CLASSES: ReadonlyMap<string, string> = new Map([
  ['p', 'md-p'],
  ['ul', 'md-list'],
  ['ol', 'md-list'],
  ['blockquote', 'md-blockquote'],
  ['hr', 'md-hr'],
  ['table', 'md-table'],
  ['th', 'md-th'],
  ['td', 'md-td'],
]);

export const TABLE_WRAP_CLASS = 'md-table-wrap';

function addClass(element: Element, name: string) {
  const current = element.properties.className;
  element.properties.className = Array.isArray(current)
    ? [...current, name]
    : current
      ? [String(current), name]
      : [name];
}

export function rehypeBlockClasses() {
  return (tree: Root) => {
    const stack: Array<Root | Element> = [tree];
    while (stack.length > 0) {
      const node = stack.pop()!;
      const children = node.children as ElementContent[];
      for (let index = 0; index < children.length; index += 1) {
        const child = children[index];
        if (child.type !== 'element') continue;
        stack.push(child);
        const name = BLOCK_CLASSES.get(child.tagName);
        if (name === undefined) continue;
        addClass(child, name);
        if (child.tagName === 'table') {
          children[index] = {
            type: 'element',
            tagName: 'div',
            properties: { className: [TABLE_WRAP_CLASS] },
            children: [child],
          };
        }
      }
    }
    return tree;
  };
}
