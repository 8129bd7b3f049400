import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useProgressiveCount } from './useProgressiveCount';

const SIZES = Array.from({ length: 40 }, () => 10);

function Shown({ resetKey }: { resetKey: string }) {
  const count = useProgressiveCount(SIZES, 30, resetKey, true);
  return <output>{count}</output>;
}

describe('useProgressiveCount', () => {
  let frames: FrameRequestCallback[] = [];
  const drawFrame = () => act(() => frames.splice(0).forEach((callback) => callback(performance.now())));

  beforeEach(() => {
    vi.useFakeTimers();
    frames = [];
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => frames.push(callback));
    vi.stubGlobal('cancelAnimationFrame', () => undefined);
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.useRealTimers();
  });

  it('holds the rest until the first screen has been drawn, then goes on without waiting for frames', async () => {
    const { container, rerender } = render(<Shown resetKey="a" />);
    const shown = () => Number(container.textContent);
    expect(shown()).toBe(3);
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(shown()).toBe(3);
    drawFrame();
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(shown()).toBeGreaterThan(3);
    // Where frames come slowly, pauses keep it going.
    for (let step = 0; step < 40; step += 1) await act(() => vi.advanceTimersByTimeAsync(50));
    expect(shown()).toBe(SIZES.length);
    // Another text: its first screen waits for a frame again, but not for ever where none comes
    // (a hidden window).
    rerender(<Shown resetKey="b" />);
    expect(shown()).toBe(3);
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(shown()).toBe(3);
    for (let step = 0; step < 10; step += 1) await act(() => vi.advanceTimersByTimeAsync(50));
    expect(shown()).toBeGreaterThan(3);
  });
});
