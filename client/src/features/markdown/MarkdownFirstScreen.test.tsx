import { act, render, renderHook } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { useDocumentHeadings } from '../docs/map/useDocumentHeadings';
import { extractHeadings, headingScan } from './headings/headings';
import { ROUTER_FUTURE } from '../../shared/routerFuture';
import { MarkdownContent } from './MarkdownContent';

// A smaller "long text" keeps the test quick; the page's figure is larger.
vi.mock(import('../../shared/backgroundSlices'), async (original) => ({
  ...(await original()),
  WHOLE_AT_ONCE_CHARS: 20_000,
}));
vi.mock('./chunks/markdownTreePool', () => ({
  RENDERED_TREE: '',
  markdownTreeWorkersAvailable: () => false,
  requestMarkdownTree: () => () => undefined,
}));

const section = (n: number) =>
  `## ${n % 3 ? 'Usage' : 'Setup'}\n\nText ${n} with **bold** and \`code\`.\n\nMore\n---\n`;
const LONG = `# Guide\n\n${Array.from({ length: 400 }, (_, n) => section(n)).join('\n')}\nThe end.\n`;

// Runs the timers (the scheduler of every piece and slice) until nothing is left.
async function runAll() {
  for (let round = 0; round < 200 && vi.getTimerCount() > 0; round += 1) {
    await act(async () => {
      await vi.runAllTimersAsync();
    });
  }
}

describe('a long document', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  test('shows its first screen before any work on the whole text has run', async () => {
    const onRendered = vi.fn();
    const page = (content: string) => (
      <MemoryRouter future={ROUTER_FUTURE}>
        <MarkdownContent activeProjectId="p1" basePath="long.md" content={content} onRendered={onRendered} />
      </MemoryRouter>
    );
    const { container, rerender } = render(page(LONG));
    const map = renderHook(({ text }) => useDocumentHeadings(text, 'long.md'), { initialProps: { text: LONG } });

    // No timer has run: what is there came from the first lines alone.
    expect(container.querySelector('h1')).toHaveAttribute('id', 'guide');
    expect(container.querySelectorAll('.markdown-chunk').length).toBeLessThan(4);
    expect(container.textContent).not.toContain('The end.');
    expect(headingScan(LONG).done).toBe(false);
    expect(map.result.current).toEqual([]);
    expect(onRendered).not.toHaveBeenCalled();

    await runAll();
    expect(onRendered).toHaveBeenCalledWith(LONG);
    expect(container.textContent).toContain('The end.');
    const whole = extractHeadings(LONG);
    const shown = [...container.querySelectorAll('[data-doc-heading]')].map((heading) => heading.id);
    expect(shown).toEqual(whole.map((heading) => heading.id));
    expect(new Set(shown).size).toBe(shown.length);
    expect(map.result.current).toEqual(whole);

    // An edit of the document shown keeps every chunk it leaves as it was in the page.
    const edited = LONG.replace('# Guide', '# Handbook');
    const lastChunk = container.querySelector('.markdown-chunk:last-child');
    rerender(page(edited));
    expect(container.querySelector('h1')).toHaveAttribute('id', 'handbook');
    expect(container.querySelector('.markdown-chunk:last-child')).toBe(lastChunk);

    // The map keeps the list it had until the edited text is read.
    map.rerender({ text: edited });
    expect(map.result.current).toBe(whole);
    await runAll();
    expect(map.result.current[0].id).toBe('handbook');
  });

  test('keeps the chunks of its first screen in the page when the rest is cut', async () => {
    // Enough chunks that the whole text is laid out as a long one.
    const longer = `# Guide\n\n${Array.from({ length: 1200 }, (_, n) => section(n)).join('\n')}\nThe end.\n`;
    const { container } = render(
      <MemoryRouter future={ROUTER_FUTURE}>
        <MarkdownContent activeProjectId="p1" basePath="long.md" content={longer} />
      </MemoryRouter>,
    );
    const firstChunk = container.querySelector('.markdown-chunk');
    expect(firstChunk).toHaveTextContent('Guide');
    // Not all in before the rest is cut.
    expect(container.querySelector('[data-all-rendered]')).toBeNull();

    await runAll();
    expect(container.querySelector('.markdown-chunks')).toHaveAttribute('data-all-rendered', 'true');
    expect(container.querySelector('.markdown-chunk')).toBe(firstChunk);
  });
});
