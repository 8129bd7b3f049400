// Ways out of a page that hold unsaved edits (sidebar, project choice, menu, dropped folders) ask
// the page first. One page at a time owns the guard.
type LeaveGuard = () => boolean;

let installed: LeaveGuard | null = null;

/** Installs `guard` (true = the user lets the page go); the returned function removes it again. */
export function installLeaveGuard(guard: LeaveGuard): () => void {
  installed = guard;
  return () => {
    if (installed === guard) installed = null;
  };
}

export function confirmLeave(): boolean {
  return installed === null || installed();
}
