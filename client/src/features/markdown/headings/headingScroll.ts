import { firstIndexWhere } from '../chunks/chunkWindow';
import { CHUNK_INDEX_ATTRIBUTE, chunkIndexOf, chunkWindowIn, scrollToSettled } from '../chunks/chunkWindowHandle';

// Where the rendered headings sit in the scrolling column.

export const ACTIVE_HEADING_OFFSET_PX = 96;
export const HEADING_JUMP_OFFSET_PX = 24;

export function renderedHeadings(rendered: ParentNode): HTMLElement[] {
  return [...rendered.querySelectorAll<HTMLElement>('[data-doc-heading="true"]')];
}

// The last heading whose top is at most 96 px below the container's top; the first one before any.
export function activeHeadingIn(container: HTMLElement, rendered: ParentNode, fallbackId: string): string {
  const elements = renderedHeadings(rendered);
  // In a long document the heading above the view may be in a chunk out of the page.
  const chunks = chunkWindowIn(rendered);
  const firstBox = chunks ? rendered.querySelector(`[${CHUNK_INDEX_ATTRIBUTE}]`) : null;
  const before = firstBox ? chunks?.headingBefore(chunkIndexOf(firstBox)) : undefined;
  if (elements.length === 0) return before ?? fallbackId;
  const top = container.getBoundingClientRect().top;
  const above = (element: HTMLElement) => element.getBoundingClientRect().top - top <= ACTIVE_HEADING_OFFSET_PX;
  // Headings follow each other down the page: a long document needs only a few of them measured.
  const low = firstIndexWhere(0, elements.length, (index) => !above(elements[index]));
  const first = elements[0].dataset.headingId ?? fallbackId;
  return low === 0 ? (before ?? first) : (elements[low - 1].dataset.headingId ?? first);
}

// The element's top within the container, summed over offset parents up to it.
export function offsetWithin(element: HTMLElement, container: HTMLElement): number {
  let offset = 0;
  let current: HTMLElement | null = element;
  while (current && current !== container) {
    offset += current.offsetTop;
    current = current.offsetParent as HTMLElement | null;
  }
  return offset;
}

export function findHeadingElement(rendered: ParentNode | null, id: string): HTMLElement | null {
  if (!rendered) return null;
  return (
    [...rendered.querySelectorAll<HTMLElement>('[data-heading-id]')].find(
      (element) => element.dataset.headingId === id,
    ) ?? null
  );
}

export function scrollHeadingIntoContainer(element: HTMLElement, container: HTMLElement): void {
  scrollToSettled(container, element, () => Math.max(0, offsetWithin(element, container) - HEADING_JUMP_OFFSET_PX));
}

/**
 * Calls `onFound` with the heading's element: at once when it is in the page, else once the chunk of
 * a long document that holds it has come in. False when the document has no such heading.
 */
export function withHeadingElement(
  rendered: ParentNode | null,
  id: string,
  onFound: (element: HTMLElement) => void,
): boolean {
  const element = findHeadingElement(rendered, id);
  if (element) {
    onFound(element);
    return true;
  }
  const chunks = chunkWindowIn(rendered);
  const line = chunks?.headingLine(id);
  if (!chunks || line === undefined) return false;
  chunks.reveal(chunks.chunkOf(line), (box) => {
    const found = findHeadingElement(box, id);
    if (found) onFound(found);
  });
  return true;
}
