import rehypeRaw from 'rehype-raw';

type RawTransform = ReturnType<typeof rehypeRaw>;
type Tree = Parameters<RawTransform>[0];
type File = Parameters<RawTransform>[1];

interface TreeNode {
  type: string;
  tagName?: string;
  value?: string;
  properties?: Record<string, unknown>;
  children?: readonly TreeNode[];
}

function firstText(node: TreeNode): TreeNode | undefined {
  for (const child of node.children ?? []) {
    const text = child.type === 'text' ? child : firstText(child);
    if (text) return text;
  }
  return undefined;
}

// True when the HTML pass could give a different tree: HTML written in the Markdown (raw nodes), a
// code block whose text starts with a line break or is empty (the HTML parser drops a line break
// right after <pre>), or a link inside a link (which the parser takes apart).
export function needsHtmlPass(node: TreeNode, insideLink = false): boolean {
  if (node.type === 'raw') return true;
  if (node.type === 'element') {
    if (node.tagName === 'pre' && !/^[^\n]/.test(firstText(node)?.value ?? '')) return true;
    if (node.tagName === 'a' && insideLink) return true;
  }
  const inLink = insideLink || node.tagName === 'a';
  return node.children?.some((child) => needsHtmlPass(child, inLink)) ?? false;
}

// The HTML pass writes a data attribute given as true (the footnote markers) as an empty one.
function emptyTrueDataAttributes(node: TreeNode): void {
  const { properties } = node;
  if (properties) {
    for (const name of Object.keys(properties)) {
      if (properties[name] === true && /^data[A-Z]/.test(name)) properties[name] = '';
    }
  }
  node.children?.forEach(emptyTrueDataAttributes);
}

// Other trees skip the HTML parser, which would rebuild the same tree at the price of a full pass
// over a long document.
export default function rehypeRawWhenNeeded() {
  const parseRaw = rehypeRaw();
  return (tree: Tree, file: File): Tree => {
    if (needsHtmlPass(tree)) return parseRaw(tree, file);
    emptyTrueDataAttributes(tree);
    return tree;
  };
}
