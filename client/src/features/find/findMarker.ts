// Keeps the find marks on one rendered container: marks it for a query, shows the current mark,
// and marks again after anything else changed the rendered text (a new rendering, a diagram that
// rendered later). Its own changes are never observed.
import { scrollToSettled } from '../markdown/chunks/chunkWindowHandle';
import { clearDocumentMarks, markDocumentMatches, setActiveDocumentMark } from './documentMarks';
import { normalizeFindQuery } from './findInDocument';

const ACTIVE_MARK_OFFSET = 96;

export class FindMarker {
  private container: HTMLElement | null = null;
  private query = '';
  private active = 0;
  // In a long document only some chunks are in the page: this says which of their marks is
  // current (-1 for none in the page).
  private pick: ((marks: readonly HTMLElement[]) => number) | null = null;
  private current: HTMLElement[] = [];
  private frame = 0;
  private readonly observer: MutationObserver | null;

  constructor() {
    this.observer = typeof MutationObserver === 'undefined' ? null : new MutationObserver(() => this.scheduleRemark());
  }

  get marks(): readonly HTMLElement[] {
    return this.current;
  }

  /** The container and query to mark; the same pair again changes nothing. */
  update(container: HTMLElement | null, query: string): void {
    const normalised = normalizeFindQuery(query);
    if (container === this.container && normalised === this.query) return;
    this.stop();
    this.container = container;
    this.query = normalised;
    this.remark();
  }

  /** Makes the mark at the index (at most the last) current; optionally scrolls it into view. */
  setActive(index: number, scrollContainer?: HTMLElement | null): void {
    this.active = index;
    this.pick = null;
    const mark = this.applyActive();
    if (mark && scrollContainer) scrollMarkIntoView(mark, scrollContainer);
  }

  /** Makes the mark that `pick` chooses current, now and after each marking; optionally scrolls to it. */
  setActivePick(pick: (marks: readonly HTMLElement[]) => number, scrollContainer?: HTMLElement | null): void {
    this.pick = pick;
    // Marks the chunk that has just come in now rather than at the next frame.
    this.remark();
    const mark = this.applyActive();
    if (mark && scrollContainer) scrollMarkIntoView(mark, scrollContainer);
  }

  /** Before React commits a new rendering: its text nodes get their text back. */
  beforeCommit(): void {
    this.observer?.disconnect();
    this.cancelFrame();
    clearDocumentMarks(this.container);
    this.current = [];
  }

  /** After React committed: mark the new rendering. */
  afterCommit(): void {
    this.remark();
  }

  /** Takes the marks off and forgets the container; the next update starts afresh. */
  stop(): void {
    this.beforeCommit();
    this.container = null;
    this.query = '';
  }

  private remark(): void {
    this.observer?.disconnect();
    this.cancelFrame();
    const container = this.container;
    if (!container || !container.isConnected || this.query === '') {
      clearDocumentMarks(container);
      this.current = [];
      return;
    }
    this.current = markDocumentMatches(container, this.query);
    this.applyActive();
    this.observer?.observe(container, { childList: true, characterData: true, subtree: true });
  }

  private applyActive(): HTMLElement | null {
    if (this.current.length === 0) return null;
    const index = this.pick ? this.pick(this.current) : Math.max(0, Math.min(this.active, this.current.length - 1));
    setActiveDocumentMark(this.current, index);
    return this.current[index] ?? null;
  }

  // Changes by others come in bursts (a rendering, a diagram); mark once, before the next paint.
  private scheduleRemark(): void {
    if (this.frame !== 0) return;
    this.frame = window.requestAnimationFrame(() => {
      this.frame = 0;
      this.remark();
    });
  }

  private cancelFrame(): void {
    if (this.frame !== 0) window.cancelAnimationFrame(this.frame);
    this.frame = 0;
  }
}

export function scrollMarkIntoView(mark: HTMLElement, scrollContainer: HTMLElement): void {
  scrollToSettled(scrollContainer, mark, () => {
    const offset = mark.getBoundingClientRect().top - scrollContainer.getBoundingClientRect().top;
    return Math.max(0, scrollContainer.scrollTop + offset - ACTIVE_MARK_OFFSET);
  });
}
