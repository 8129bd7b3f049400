import { act, fireEvent, render, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { describe, expect, test, vi } from 'vitest';
import { chunkWindowIn } from './chunkWindowHandle';
import { extractHeadings } from '../headings/headings';
import { activeHeadingIn, withHeadingElement } from '../headings/headingScroll';
import { ROUTER_FUTURE } from '../../../shared/routerFuture';
import { MarkdownContent } from '../MarkdownContent';

// About 60 KB: some fifteen chunks, each far taller than the 600 px view (by the estimate).
const sections = Array.from({ length: 150 }, (_, n) => `## Part ${n}\n\n${'Some words of text. '.repeat(20)}\n`);
const CONTENT = `# Long\n\n${sections.join('\n')}`;
const VIEW_HEIGHT = 600;

// The page lays nothing out here: the column scrolls by its scrollTop, the chunks move with it.
function renderInColumn(content = CONTENT) {
  const onRendered = vi.fn();
  let column: HTMLDivElement | null = null;
  const page = (theme: string) => (
    <MemoryRouter future={ROUTER_FUTURE}>
      <div
        style={{ overflowY: 'auto' }}
        ref={(element) => {
          if (!element || column) return;
          column = element;
          Object.defineProperty(element, 'clientHeight', { value: VIEW_HEIGHT });
        }}
      >
        <div className="markdown-body">
          <MarkdownContent
            activeProjectId="p1"
            basePath="long.md"
            content={content}
            onRendered={onRendered}
            theme={theme}
          />
        </div>
      </div>
    </MemoryRouter>
  );
  const shown = render(page('dark'));
  const retheme = (theme: string) => shown.rerender(page(theme));
  const chunks = () => shown.container.querySelector<HTMLElement>('.markdown-chunks')!;
  const mounted = () =>
    [...shown.container.querySelectorAll('[data-chunk]')].map((box) => Number(box.getAttribute('data-chunk')));
  const scrollTo = (top: number) => {
    column!.scrollTop = top;
    chunks().getBoundingClientRect = () => ({
      top: -top,
      bottom: 0,
      left: 0,
      right: 0,
      width: 0,
      height: 0,
      x: 0,
      y: -top,
      toJSON: () => null,
    });
    fireEvent.scroll(column!);
  };
  return { ...shown, onRendered, chunks, mounted, scrollTo, retheme, column: () => column! };
}

test('a long document keeps the chunks near the view in the page and the rest as boxes of their height', async () => {
  const view = renderInColumn();
  await waitFor(() => expect(view.onRendered).toHaveBeenCalledWith(CONTENT), { timeout: 10000 });
  await waitFor(() => expect(view.mounted()).toEqual([0]));
  const gaps = [...view.container.querySelectorAll<HTMLElement>('.markdown-chunk-gap')];
  expect(gaps).toHaveLength(1);
  expect(parseFloat(gaps[0].style.height)).toBeGreaterThan(10 * VIEW_HEIGHT);
  expect(view.chunks().dataset.allRendered).toBe('true');

  // Scrolled to the middle: the chunks there come in, the first leaves.
  const total = parseFloat(gaps[0].style.height);
  view.scrollTo(total / 2);
  await waitFor(() => expect(view.mounted().length).toBeGreaterThan(0));
  await waitFor(() => expect(view.mounted()).not.toContain(0));
  const middle = view.mounted();
  expect(middle.length).toBeLessThanOrEqual(3);
  expect(middle[0]).toBeGreaterThan(3);
  // Above the view's first chunk with a heading in the page, the heading before it is active.
  const headings = extractHeadings(CONTENT);
  const active = activeHeadingIn(view.column(), view.container, 'long');
  expect(headings.map((heading) => heading.id)).toContain(active);
  expect(active).not.toBe('long');
}, 20000);

test('a jump to a heading in a chunk out of the page brings that chunk in and hands over its element', async () => {
  const view = renderInColumn();
  await waitFor(() => expect(view.onRendered).toHaveBeenCalledWith(CONTENT), { timeout: 10000 });
  await waitFor(() => expect(view.mounted()).toEqual([0]));
  const last = extractHeadings(CONTENT).at(-1)!;
  expect(view.container.querySelector(`[data-heading-id="${last.id}"]`)).toBeNull();

  const found = vi.fn();
  act(() => {
    expect(withHeadingElement(view.container, last.id, found)).toBe(true);
  });
  await waitFor(() => expect(found).toHaveBeenCalledTimes(1));
  const element = found.mock.calls[0][0] as HTMLElement;
  expect(element.dataset.headingId).toBe(last.id);
  expect(element.isConnected).toBe(true);
  const handle = chunkWindowIn(view.container)!;
  expect(view.mounted()).toContain(handle.chunkOf(last.line));
  // The column moved to where that chunk stands.
  expect(view.column().scrollTop).toBeGreaterThan(10 * VIEW_HEIGHT);
  // A heading the document does not have: nothing to wait for.
  expect(withHeadingElement(view.container, 'no-such-heading', found)).toBe(false);
}, 20000);

describe('a heading the heading list does not know keeps its id', () => {
  // Headings inside quotes get their ids as they are drawn.
  const quoted = (count: number) =>
    `# Quoted\n\n${Array.from({ length: count }, (_, n) => `> ## Note\n\n${'Words of a longer paragraph. '.repeat(12)}${n}\n`).join('\n')}`;

  async function shownAtTop(content: string) {
    const view = renderInColumn(content);
    await waitFor(() => expect(view.onRendered).toHaveBeenCalledWith(content), { timeout: 20000 });
    await waitFor(() => expect(view.mounted()).toEqual([0]));
    const handle = chunkWindowIn(view.container)!;
    const reveal = async (index: number) => {
      const shown = vi.fn();
      act(() => handle.reveal(index, shown));
      await waitFor(() => expect(shown).toHaveBeenCalled());
    };
    const idsOf = (index: number) =>
      [...view.container.querySelectorAll(`[data-chunk="${index}"] [data-heading-id]`)].map((heading) => heading.id);
    return { view, handle, reveal, idsOf, count: handle.chunkOf(content.split('\n').length) + 1 };
  }

  test('when its chunk leaves the page and is parsed again', async () => {
    // Over a hundred chunks, so that the first is parsed again when it comes back.
    const { view, reveal, idsOf, count } = await shownAtTop(quoted(1300));
    const first = idsOf(0);
    expect(first.slice(0, 3)).toEqual(['quoted', 'note', 'note-2']);
    expect(count).toBeGreaterThan(100);
    // Every other chunk brought in (with those about it), from the last.
    for (let index = count - 1; index > 0; index -= 2) await reveal(index);
    view.scrollTo(0);
    await waitFor(() => expect(view.mounted()).toContain(0));
    expect(idsOf(0)).toEqual(first);
  }, 60000);

  test('when the page renders again while only later chunks are in it', async () => {
    const { view, reveal, idsOf } = await shownAtTop(quoted(200));
    await reveal(8);
    view.scrollTo(view.column().scrollTop);
    await waitFor(() => expect(view.mounted()).not.toContain(0));
    expect(view.mounted()).toContain(8);
    const ids = idsOf(8);
    expect(ids.length).toBeGreaterThan(0);
    view.retheme('light');
    expect(idsOf(8)).toEqual(ids);
  }, 30000);
});
