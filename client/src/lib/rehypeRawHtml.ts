// Raw HTML in a document becomes part of its tree through the HTML parser, which reads the whole
// tree again to place it. Most documents have none, or only comments, which the parser would
// read as they are written: those skip the parser, and their tree is given the few marks of its
// reading (one text where the parser reads one, no false or empty properties), so that it comes
// out the same.
import type { Comment, Element, Root, RootContent, RootData } from 'hast';
import type { Position } from 'unist';
import rehypeRaw from 'rehype-raw';
import type { VFile } from 'vfile';

// One whole comment the parser reads as written: no "--" inside and none of the openings or
// endings it reads otherwise.
const PLAIN_COMMENT = /^<!--(?!-?>)((?:(?!--)[^])*)(?<!-)-->$/;

type Parent = Root | Element;

const DATA_PROPERTY = /^data[A-Z]/;

// The first text in an element, in reading order.
function firstText(element: Element): Extract<RootContent, { type: 'text' }> | undefined {
  for (const child of element.children) {
    if (child.type === 'text') return child;
    if (child.type === 'element') {
      const text = firstText(child);
      if (text) return text;
    }
  }
  return undefined;
}

// Whether every raw node is a plain comment, and every pre starts with text of its own (the
// parser's reading of a pre reaches past its end otherwise).
function readableWithoutParser(tree: Root): boolean {
  const stack: Parent[] = [tree];
  while (stack.length > 0) {
    for (const child of stack.pop()!.children) {
      if (child.type === 'raw' && !PLAIN_COMMENT.test(child.value)) return false;
      if (child.type !== 'element') continue;
      if (child.tagName === 'pre' && !firstText(child)?.value) return false;
      stack.push(child);
    }
  }
  return true;
}

function asComment(raw: Extract<RootContent, { type: 'raw' }>): Comment {
  const comment: Comment = { type: 'comment', value: PLAIN_COMMENT.exec(raw.value)![1] };
  if (raw.position) comment.position = raw.position;
  return comment;
}

// The parser drops the line break that opens a pre.
function dropOpeningBreak(pre: Element): void {
  const text = firstText(pre)!;
  if (!text.value.startsWith('\n')) return;
  text.value = text.value.slice(1);
  const start = text.position?.start;
  if (start?.offset !== undefined) text.position!.start = { line: start.line + 1, column: 1, offset: start.offset + 1 };
}

// The parser keeps no property that is false or unset, and reads text in a row as one.
function readAsParsed(tree: Root): void {
  const stack: Parent[] = [tree];
  while (stack.length > 0) {
    const parent = stack.pop()!;
    if (parent.type === 'element') {
      if (parent.tagName === 'pre') dropOpeningBreak(parent);
      for (const [name, value] of Object.entries(parent.properties)) {
        if (value === false || value === null || value === undefined) delete parent.properties[name];
        // A data attribute is text: one that is just there reads as empty.
        else if (value === true && DATA_PROPERTY.test(name)) parent.properties[name] = '';
      }
    }
    const children: RootContent[] = [];
    for (const node of parent.children) {
      const child = node.type === 'raw' ? asComment(node) : node;
      if (child.type === 'text') {
        if (child.value === '') continue;
        const last = children[children.length - 1];
        if (last?.type === 'text') {
          last.value += child.value;
          // The parser's text spans from the first piece's start to the last one's end, either
          // unknown where that piece has no place.
          if (last.position || child.position) {
            last.position = { start: last.position?.start, end: child.position?.end } as Position;
          }
          continue;
        }
      }
      children.push(child);
      if (child.type === 'element') stack.push(child);
    }
    parent.children = children as typeof parent.children;
  }
  tree.data = { quirksMode: false } as RootData;
}

export function rehypeRawHtml() {
  const parse = rehypeRaw();
  return (tree: Root, file: VFile): Root => {
    if (!readableWithoutParser(tree)) return parse(tree, file);
    readAsParsed(tree);
    return tree;
  };
}
