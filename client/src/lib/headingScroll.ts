import { CHUNK_INDEX_ATTRIBUTE, chunkIndexOf, chunkWindowIn } from './chunkWindowHandle';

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
  let low = 0;
  let high = elements.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (above(elements[middle])) low = middle + 1;
    else high = middle;
  }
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

// Frames in which a jump in a long document follows its heading while chunks about it come in.
const ALIGN_FRAMES = 8;

export function scrollHeadingIntoContainer(element: HTMLElement, container: HTMLElement): void {
  const target = () => Math.max(0, offsetWithin(element, container) - HEADING_JUMP_OFFSET_PX);
  if (!chunkWindowIn(container)) {
    container.scrollTo({ top: target(), behavior: 'smooth' });
    return;
  }
  // The chunks that come in about the heading may differ from the heights they stood in with:
  // at once, and again while they settle.
  container.scrollTo({ top: target(), behavior: 'auto' });
  let frames = 0;
  const align = () => {
    if (!element.isConnected) return;
    const top = target();
    if (Math.abs(container.scrollTop - top) >= 1) container.scrollTo({ top, behavior: 'auto' });
    frames += 1;
    if (frames < ALIGN_FRAMES) window.requestAnimationFrame(align);
  };
  window.requestAnimationFrame(align);
}

/**
 * Calls `use` with the heading's element: at once when it is in the page, else once the chunk of
 * a long document that holds it has come in. False when the document has no such heading.
 */
export function withHeadingElement(rendered: ParentNode | null, id: string, use: (element: HTMLElement) => void): boolean {
  const element = findHeadingElement(rendered, id);
  if (element) {
    use(element);
    return true;
  }
  const chunks = chunkWindowIn(rendered);
  const line = chunks?.headingLine(id);
  if (!chunks || line === undefined) return false;
  chunks.reveal(chunks.chunkOf(line), (box) => {
    const found = findHeadingElement(box, id);
    if (found) use(found);
  });
  return true;
}
