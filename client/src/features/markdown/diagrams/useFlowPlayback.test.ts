import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFlowPlayback } from './useFlowPlayback';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('useFlowPlayback', () => {
  it('lights one step per interval and stops after the last', () => {
    const { result } = renderHook(() => useFlowPlayback(3));
    act(() => result.current.togglePlay());
    expect([result.current.playing, result.current.step]).toEqual([true, null]);
    const steps: Array<number | null> = [];
    for (let i = 0; i < 4; i++) {
      act(() => vi.advanceTimersByTime(1500));
      steps.push(result.current.step);
    }
    expect(steps).toEqual([0, 1, 2, null]);
    expect(result.current.playing).toBe(false);
    act(() => vi.advanceTimersByTime(3000));
    expect(result.current.step).toBeNull();
  });

  it('steps by hand, stopping playback, within the bounds', () => {
    const { result } = renderHook(() => useFlowPlayback(2));
    act(() => result.current.togglePlay());
    act(() => result.current.next());
    expect([result.current.playing, result.current.step]).toEqual([false, 0]);
    act(() => result.current.next());
    act(() => result.current.next());
    expect(result.current.step).toBe(1);
    // Play from the last step starts over.
    act(() => result.current.togglePlay());
    expect([result.current.playing, result.current.step]).toEqual([true, null]);
    act(() => vi.advanceTimersByTime(1500));
    expect(result.current.step).toBe(0);
    act(() => result.current.previous());
    expect([result.current.playing, result.current.step]).toEqual([false, null]);
    act(() => result.current.previous());
    expect(result.current.step).toBeNull();
  });

  it('clears its timer when the block goes away', () => {
    const { result, unmount } = renderHook(() => useFlowPlayback(3));
    act(() => result.current.togglePlay());
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
