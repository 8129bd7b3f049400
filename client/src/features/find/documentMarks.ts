// Find marks in the rendered document: mark elements with data-doc-search-match around each match.
//
// The rendered text belongs to React, which keeps references to the text nodes it made and later
// updates, moves or removes exactly those nodes. So a marked text node is never taken out of the
// tree: it stays where it is with its text emptied, the plain pieces and marks go in front of it,
// and clearing removes the pieces and gives the node its text back. Whatever React does to its
// node meanwhile (new text, removal, an insertion before it) succeeds, and clearing then leaves
// React's version in place.
import { findPattern } from './findInDocument';

const INACTIVE_BACKGROUND = 'rgba(245, 158, 11, 0.24)';
const INACTIVE_SHADOW = '0 0 0 1px rgba(245, 158, 11, 0.12)';
const ACTIVE_BACKGROUND = 'rgba(108, 99, 255, 0.32)';
const ACTIVE_SHADOW = '0 0 0 1px rgba(108, 99, 255, 0.28)';
const HTML_NAMESPACE = 'http://www.w3.org/1999/xhtml';
// Text under these is not document text that a mark could show: marks inside a text area or an
// SVG text element would not render and would hide the text.
const SKIPPED_ELEMENTS = new Set(['MARK', 'SCRIPT', 'STYLE', 'TEXTAREA']);

interface SplitText {
  original: Text;
  text: string;
  pieces: Node[];
}

const splits = new WeakMap<Element, SplitText[]>();

function isSkipped(node: Text, container: Element): boolean {
  if (/^\s*$/.test(node.data)) return true;
  const parent = node.parentElement;
  if (!parent || parent.namespaceURI !== HTML_NAMESPACE) return true;
  for (let element: Element | null = parent; element && element !== container;) {
    if (SKIPPED_ELEMENTS.has(element.tagName.toUpperCase())) return true;
    // Front matter is metadata shown above the text: find searches the text.
    if (element.hasAttribute('data-front-matter')) return true;
    element = element.parentElement;
  }
  return false;
}

function textNodes(container: Element): Text[] {
  const walker = container.ownerDocument.createTreeWalker(container, NodeFilter.SHOW_TEXT);
  const nodes: Text[] = [];
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!isSkipped(node as Text, container)) nodes.push(node as Text);
  }
  return nodes;
}

function styleMark(mark: HTMLElement, active: boolean): void {
  mark.setAttribute('data-doc-search-active', active ? 'true' : 'false');
  mark.style.background = active ? ACTIVE_BACKGROUND : INACTIVE_BACKGROUND;
  mark.style.boxShadow = active ? ACTIVE_SHADOW : INACTIVE_SHADOW;
}

function createMark(doc: Document, text: string): HTMLElement {
  const mark = doc.createElement('mark');
  mark.setAttribute('data-doc-search-match', 'true');
  mark.textContent = text;
  mark.style.color = 'inherit';
  mark.style.padding = '0 0.08em';
  mark.style.borderRadius = '0.2em';
  styleMark(mark, false);
  return mark;
}

export function clearDocumentMarks(container: Element | null | undefined): void {
  if (!container) return;
  for (const { original, text, pieces } of splits.get(container) ?? []) {
    for (const piece of pieces) piece.parentNode?.removeChild(piece);
    // A node that React gave new text keeps it; a node that React removed stays removed.
    if (original.parentNode && original.data === '') original.data = text;
  }
  splits.delete(container);
  // Marks that this module did not record (none in normal use) go the plain way.
  for (const mark of Array.from(container.querySelectorAll('mark[data-doc-search-match]'))) {
    mark.replaceWith(container.ownerDocument.createTextNode(mark.textContent ?? ''));
  }
}

export function markDocumentMatches(container: Element | null | undefined, query: string): HTMLElement[] {
  if (!container) return [];
  clearDocumentMarks(container);
  const pattern = findPattern(query);
  if (!pattern) return [];
  const doc = container.ownerDocument;
  const marks: HTMLElement[] = [];
  const recorded: SplitText[] = [];
  for (const node of textNodes(container)) {
    const text = node.data;
    const pieces: Node[] = [];
    let last = 0;
    for (const match of text.matchAll(pattern)) {
      if (match[0] === '') continue;
      if (match.index > last) pieces.push(doc.createTextNode(text.slice(last, match.index)));
      const mark = createMark(doc, match[0]);
      pieces.push(mark);
      marks.push(mark);
      last = match.index + match[0].length;
    }
    if (pieces.length === 0) continue;
    if (last < text.length) pieces.push(doc.createTextNode(text.slice(last)));
    const parent = node.parentNode as Node;
    for (const piece of pieces) parent.insertBefore(piece, node);
    node.data = '';
    recorded.push({ original: node, text, pieces });
  }
  if (recorded.length > 0) splits.set(container, recorded);
  return marks;
}

/** False once anything else changed a marked text node or took away one of the pieces. */
export function documentMarksIntact(container: Element | null | undefined): boolean {
  if (!container) return true;
  for (const { original, pieces } of splits.get(container) ?? []) {
    if (!original.parentNode || original.data !== '' || !container.contains(original)) return false;
    // The pieces must still stand together right in front of the node.
    for (let index = 0; index < pieces.length; index += 1) {
      if (pieces[index].nextSibling !== (pieces[index + 1] ?? original)) return false;
    }
  }
  return true;
}

export function setActiveDocumentMark(marks: readonly HTMLElement[], index: number): void {
  marks.forEach((mark, position) => styleMark(mark, position === index));
}
