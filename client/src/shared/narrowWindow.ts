// Same breakpoint as the stylesheet's narrow-window rules.
export const NARROW_WINDOW_PX = 900;

/** Whether the window is at most the narrow width now (false without a window). */
export function isNarrowWindow(): boolean {
  return typeof window !== 'undefined' && window.innerWidth <= NARROW_WINDOW_PX;
}
