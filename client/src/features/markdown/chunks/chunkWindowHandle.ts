// A long document keeps only the chunks near the view in the page. Whatever looks into the
// rendered document from outside (heading jumps, find, the active heading) asks its handle for
// the rest: the handle hangs on the element that holds the chunks.
export const CHUNKS_SELECTOR = '.markdown-chunks';
export const CHUNK_INDEX_ATTRIBUTE = 'data-chunk';

export interface ChunkWindowHandle {
  /** The chunk that holds a 1-based source line (a 0-based column picks among a cut line's pieces). */
  chunkOf(line: number, column?: number): number;
  /** The 1-based source line of a heading, by its id. */
  headingLine(id: string): number | undefined;
  /** The id of the last heading in the chunks before `index`. */
  headingBefore(index: number): string | undefined;
  /** Puts the chunk in the page, near the view, and calls back with its box once it is there. */
  reveal(index: number, done: (box: HTMLElement) => void): void;
  /** The chunk's box if it is in the page. */
  box(index: number): HTMLElement | null;
}

const handles = new WeakMap<Element, ChunkWindowHandle>();

export function setChunkWindowHandle(element: Element, handle: ChunkWindowHandle | null): void {
  if (handle) handles.set(element, handle);
  else handles.delete(element);
}

/** The handle of the windowed document inside `container`, or null for one that is all in the page. */
export function chunkWindowIn(container: ParentNode | null | undefined): ChunkWindowHandle | null {
  if (!container) return null;
  const element =
    container instanceof Element && container.matches(CHUNKS_SELECTOR)
      ? container
      : container.querySelector(CHUNKS_SELECTOR);
  return element ? (handles.get(element) ?? null) : null;
}

/** The index of the chunk that holds `element`, or -1. */
export function chunkIndexOf(element: Element): number {
  const box = element.closest(`[${CHUNK_INDEX_ATTRIBUTE}]`);
  return box ? Number(box.getAttribute(CHUNK_INDEX_ATTRIBUTE)) : -1;
}

// Frames in which a jump in a long document follows its target while chunks about it come in.
const ALIGN_FRAMES = 8;

/**
 * Scrolls `container` to `top()`: smoothly where the whole document is in the page. In a long
 * document the chunks that come in about `target` may differ from the heights they stood in
 * with: at once, and again while they settle.
 */
export function scrollToSettled(container: HTMLElement, target: HTMLElement, top: () => number): void {
  if (!chunkWindowIn(container)) {
    container.scrollTo?.({ top: top(), behavior: 'smooth' });
    return;
  }
  container.scrollTo?.({ top: top(), behavior: 'auto' });
  let frames = 0;
  const align = () => {
    if (!target.isConnected) return;
    const wanted = top();
    if (Math.abs(container.scrollTop - wanted) >= 1) container.scrollTo?.({ top: wanted, behavior: 'auto' });
    frames += 1;
    if (frames < ALIGN_FRAMES) window.requestAnimationFrame(align);
  };
  window.requestAnimationFrame(align);
}
