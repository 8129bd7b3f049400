import { act, render } from '@testing-library/react';
import { useRef, type CSSProperties } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { useTopbarHeight } from './useTopbarHeight';

// The observer's callback, run by hand with the top bar's border-box height.
let report: ((height: number) => void) | null = null;

class FakeResizeObserver {
  constructor(private readonly callback: ResizeObserverCallback) {}
  observe(target: Element) {
    report = (height) =>
      this.callback(
        [{ target, borderBoxSize: [{ blockSize: height, inlineSize: 800 }] } as unknown as ResizeObserverEntry],
        this as unknown as ResizeObserver,
      );
  }
  disconnect() {
    report = null;
  }
}

function Frame() {
  const main = useRef<HTMLDivElement>(null);
  const height = useTopbarHeight(main);
  return (
    <div ref={main} data-height={height ?? 'none'}>
      <header className="dashboard-topbar" style={{ '--topbar-height': '64px' } as CSSProperties} />
    </div>
  );
}

beforeEach(() => vi.stubGlobal('ResizeObserver', FakeResizeObserver));
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

it('measures the top bar only where the observer reports it, and offsets only a wrapped one', () => {
  const measured = vi.spyOn(Element.prototype, 'getBoundingClientRect');
  const { container } = render(<Frame />);
  const frame = container.firstElementChild as HTMLElement;
  expect(measured).not.toHaveBeenCalled();
  for (const [drawn, offset] of [
    [64, 'none'],
    [118.4, '118'],
    [64, 'none'],
  ] as const) {
    act(() => report!(drawn));
    expect(frame.dataset.height, `drawn ${drawn}`).toBe(offset);
  }
});
