// Raw HTML in a document may not steer or restyle the window, nor run anything: a meta element can
// refresh the page to another address, a base element changes how every address resolves, a style
// element's rules apply to the whole program, and scripts, frames, plug-ins, handler attributes and
// script addresses would run the document's code (in the window, or in a print or export of it).
// Style attributes stay.
import type { Element, Properties, Root, RootContent } from 'hast';

export const DROPPED_ELEMENTS: ReadonlySet<string> = new Set([
  'meta',
  'base',
  'style',
  'script',
  'iframe',
  'frame',
  'frameset',
  'object',
  'embed',
]);

// An address a browser reads with tabs, line breaks and leading controls and spaces removed.
const SCRIPT_ADDRESS = /(?:java|vb)script:/i;
// eslint-disable-next-line no-control-regex -- control characters are what a browser ignores here
const IGNORED_IN_ADDRESS = /[\u0000-\u0020\u007f]+/g;

function isScriptAddress(value: unknown): boolean {
  if (typeof value === 'string') return SCRIPT_ADDRESS.test(value.replace(IGNORED_IN_ADDRESS, ''));
  if (Array.isArray(value)) return value.some(isScriptAddress);
  return false;
}

// Handler attributes ("onclick", hast's "onClick") and any value that is a script address (href,
// src, action, formAction, xlink:href, and the values an SVG animation sets them to).
function cleanProperties(properties: Properties): void {
  for (const name of Object.keys(properties)) {
    if (/^on/i.test(name) || isScriptAddress(properties[name])) delete properties[name];
  }
}

export function rehypeDropElements() {
  return (tree: Root) => {
    const stack: Array<Root | Element> = [tree];
    while (stack.length > 0) {
      const node = stack.pop()!;
      const kept: RootContent[] = [];
      for (const child of node.children) {
        if (child.type === 'element' && DROPPED_ELEMENTS.has(child.tagName.toLowerCase())) continue;
        kept.push(child);
        if (child.type === 'element') {
          if (child.properties) cleanProperties(child.properties);
          stack.push(child);
        }
      }
      if (kept.length !== node.children.length) node.children = kept as typeof node.children;
    }
    return tree;
  };
}
