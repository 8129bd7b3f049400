// Shortcut labels follow the platform the web view reports.

function platformText(): string {
  return typeof navigator === 'undefined' ? '' : (navigator.platform ?? '');
}

/** Mac, iPhone or iPad: the shortcuts use Cmd. */
export function isApplePlatform(): boolean {
  return /Mac|iPhone|iPad/.test(platformText());
}

/** "Cmd S" or "Ctrl S" for the key S. */
export function commandShortcutLabel(key: string): string {
  return `${isApplePlatform() ? 'Cmd' : 'Ctrl'} ${key}`;
}

/** The history shortcuts: Cmd+[ / Cmd+] when the platform text says mac in any case. */
export function isMacPlatform(): boolean {
  return /mac/i.test(platformText());
}

/** Keys typed into a field belong to the field. */
export function isEditableTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable || target.closest('[contenteditable]:not([contenteditable="false"])')) {
    return true;
  }
  return ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName);
}
