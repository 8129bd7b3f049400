import { act, fireEvent, render, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { expect, test, vi } from 'vitest';
import { chunkWindowIn } from '../../lib/chunkWindowHandle';
import { extractHeadings } from '../../lib/headings';
import { activeHeadingIn, withHeadingElement } from '../../lib/headingScroll';
import { ROUTER_FUTURE } from '../../lib/routerFuture';
import { MarkdownContent } from './MarkdownContent';

// About 60 KB: some fifteen chunks, each far taller than the 600 px view (by the estimate).
const sections = Array.from({ length: 150 }, (_, n) => `## Part ${n}\n\n${'Some words of text. '.repeat(20)}\n`);
const CONTENT = `# Long\n\n${sections.join('\n')}`;
const VIEW_HEIGHT = 600;

// The page lays nothing out here: the column scrolls by its scrollTop, the chunks move with it.
function renderInColumn() {
  const onRendered = vi.fn();
  let column: HTMLDivElement | null = null;
  const shown = render(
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
          <MarkdownContent activeProjectId="p1" basePath="long.md" content={CONTENT} onRendered={onRendered} />
        </div>
      </div>
    </MemoryRouter>,
  );
  const chunks = () => shown.container.querySelector<HTMLElement>('.markdown-chunks')!;
  const mounted = () => [...shown.container.querySelectorAll('[data-chunk]')].map((box) => Number(box.getAttribute('data-chunk')));
  const scrollTo = (top: number) => {
    column!.scrollTop = top;
    chunks().getBoundingClientRect = () => ({ top: -top, bottom: 0, left: 0, right: 0, width: 0, height: 0, x: 0, y: -top, toJSON: () => null });
    fireEvent.scroll(column!);
  };
  return { ...shown, onRendered, chunks, mounted, scrollTo, column: () => column! };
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
