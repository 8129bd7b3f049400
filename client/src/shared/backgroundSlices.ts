// Work over the whole of a long text runs in short slices after what the page shows first, one
// job at a time, so that the page's thread answers clicks and keys between them.

/** Below this many characters the whole-text work takes a few milliseconds: it is done at once. */
export const WHOLE_AT_ONCE_CHARS = 256 * 1024;

const SLICE_MS = 10;
/**
 * Lines a slice's scan reads between looks at the clock. A look costs more than a line, but 256
 * lines of a long text took up to 25 ms here, and a slice has 10.
 */
export const LINES_PER_CLOCK_READ = 32;
// Slices run back to back for this long at most, then wait for a frame: queued at once, WebKit
// would run them all before it draws again.
const FRAME_BUDGET_MS = 20;
// A hidden window draws no frames: a slice waits this long at most.
const FRAME_WAIT_MS = 100;
// Where other work since the frame (a render and its layout) has held the page this long already,
// one slice of LATE_SLICE_MS only, so that the work still moves on.
const LATE_AFTER_MS = 40;
const LATE_SLICE_MS = 2;

/** The chunks to render come first: the rest of the page waits for them. */
export type SlicePriority = 'render' | 'later';

interface Job {
  /** Works until the deadline (a performance.now()); true once finished. */
  step: (deadline: number) => boolean;
  done: () => void;
  priority: SlicePriority;
}

const jobs: Job[] = [];
let timer = 0;
let frame = 0;
// When the slices since the last frame have had their time (0: at the next slice).
let budgetEnd = 0;
// When the page last drew (or stopped waiting for it).
let frameAt = 0;

// The first slice of a new run, and the next once the budget is spent, wait until the page has
// drawn what it shows now.
function afterFrame() {
  const go = () => {
    if (typeof cancelAnimationFrame !== 'undefined') cancelAnimationFrame(frame);
    window.clearTimeout(timer);
    budgetEnd = 0;
    frameAt = performance.now();
    timer = window.setTimeout(slice, 0);
  };
  timer = window.setTimeout(go, FRAME_WAIT_MS);
  if (typeof requestAnimationFrame !== 'undefined') frame = requestAnimationFrame(go);
}

function slice() {
  timer = 0;
  const start = performance.now();
  let deadline = start + SLICE_MS;
  if (budgetEnd === 0) {
    const late = start - frameAt >= LATE_AFTER_MS;
    budgetEnd = late ? start : start + FRAME_BUDGET_MS;
    if (late) deadline = start + LATE_SLICE_MS;
  }
  while (jobs.length > 0 && performance.now() < deadline) {
    const job = jobs[0];
    if (job.step(deadline)) {
      jobs.shift();
      job.done();
    }
  }
  // A job started meanwhile may have set its own wait.
  if (jobs.length === 0 || timer !== 0) return;
  if (performance.now() < budgetEnd) timer = window.setTimeout(slice, 0);
  else afterFrame();
}

/** Runs `step` in slices until it returns true, then `done`; the returned function stops it. */
export function runInSlices(step: Job['step'], done: Job['done'], priority: SlicePriority = 'later'): () => void {
  const job: Job = { step, done, priority };
  const before = priority === 'render' ? jobs.findIndex((other) => other.priority !== 'render') : -1;
  jobs.splice(before < 0 ? jobs.length : before, 0, job);
  if (timer === 0) afterFrame();
  return () => {
    const index = jobs.indexOf(job);
    if (index >= 0) jobs.splice(index, 1);
    if (jobs.length === 0 && timer !== 0) {
      if (typeof cancelAnimationFrame !== 'undefined') cancelAnimationFrame(frame);
      window.clearTimeout(timer);
      timer = 0;
    }
  };
}
