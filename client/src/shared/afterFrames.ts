// A hidden window draws no frames: what waits for them waits this long a frame at most.
const FRAME_WAIT_MS = 100;

/** Runs `run` once the page has drawn `count` more frames; the returned function stops it. */
export function afterFrames(count: number, run: () => void): () => void {
  let frame = 0;
  let timer = 0;
  const done = () => {
    cancelAnimationFrame(frame);
    window.clearTimeout(timer);
    timer = window.setTimeout(run, 0);
  };
  const next = (left: number) => {
    frame = requestAnimationFrame(() => (left > 1 ? next(left - 1) : done()));
  };
  timer = window.setTimeout(done, FRAME_WAIT_MS * count);
  next(count);
  return () => {
    cancelAnimationFrame(frame);
    window.clearTimeout(timer);
  };
}
