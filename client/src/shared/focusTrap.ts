// Keeping the keyboard focus inside a dialog.

const FOCUSABLE = 'a[href], button, textarea, input, select, [tabindex]:not([tabindex="-1"])';

function isDisplayed(element: HTMLElement): boolean {
  for (let node: HTMLElement | null = element; node; node = node.parentElement) {
    if (node.hidden || getComputedStyle(node).display === 'none') return false;
  }
  return true;
}

export function focusableElements(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (element) => !(element as HTMLButtonElement).disabled && isDisplayed(element),
  );
}

/** The element that Tab (or Shift+Tab) moves to, wrapping around; null without candidates. */
export function nextFocusTarget(root: HTMLElement, active: Element | null, backwards: boolean): HTMLElement | null {
  const candidates = focusableElements(root);
  if (candidates.length === 0) return null;
  const position = active instanceof HTMLElement ? candidates.indexOf(active) : -1;
  if (backwards) return position <= 0 ? candidates[candidates.length - 1] : candidates[position - 1];
  return position < 0 || position === candidates.length - 1 ? candidates[0] : candidates[position + 1];
}
