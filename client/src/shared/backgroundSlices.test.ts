import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { runInSlices } from './backgroundSlices';

describe('work in slices', () => {
  let frames: FrameRequestCallback[] = [];
  let clock = 0;
  const drawFrame = () => frames.splice(0).forEach((callback) => callback(clock));

  beforeEach(() => {
    vi.useFakeTimers();
    frames = [];
    clock = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => clock);
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => frames.push(callback));
    vi.stubGlobal('cancelAnimationFrame', () => undefined);
  });
  afterEach(() => {
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
    vi.useRealTimers();
  });

  test('gives the page a frame between short runs of slices, and goes on where no frame comes', () => {
    let steps = 0;
    const done = vi.fn();
    // Each step takes 5 ms of the clock; the job needs 40 of them.
    runInSlices(() => {
      clock += 5;
      steps += 1;
      return steps === 40;
    }, done);

    vi.advanceTimersByTime(50);
    expect(steps).toBe(0);

    const afterFrames: number[] = [];
    for (let frame = 0; frame < 3; frame += 1) {
      drawFrame();
      vi.advanceTimersByTime(50);
      afterFrames.push(steps);
    }
    // A few steps after each frame, none while the next frame has not come.
    expect(afterFrames[0]).toBeGreaterThan(1);
    expect(afterFrames[0]).toBeLessThan(10);
    expect(afterFrames[1] - afterFrames[0]).toBe(afterFrames[0]);
    expect(afterFrames[2] - afterFrames[1]).toBe(afterFrames[0]);

    // A hidden window draws nothing: the work still ends.
    for (let wait = 0; wait < 40 && !done.mock.calls.length; wait += 1) vi.advanceTimersByTime(100);
    expect(steps).toBe(40);
    expect(done).toHaveBeenCalledOnce();
  });

  test('after a frame that other work has held long, runs one short slice and waits for the next', () => {
    let steps = 0;
    const stop = runInSlices(() => {
      clock += 1;
      steps += 1;
      return false;
    }, vi.fn());
    drawFrame();
    vi.advanceTimersByTime(50);
    const inQuietFrame = steps;

    drawFrame();
    // A render and its layout take the page before the slice's turn.
    clock += 60;
    vi.advanceTimersByTime(50);
    const inHeldFrame = steps - inQuietFrame;

    drawFrame();
    vi.advanceTimersByTime(50);
    expect(inQuietFrame).toBe(20);
    expect(inHeldFrame).toBe(2);
    stop();
    expect(steps - inQuietFrame - inHeldFrame).toBe(20);
  });
});
