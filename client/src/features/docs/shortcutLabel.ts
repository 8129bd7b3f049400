/** How quick search's shortcut is written on this platform. */
export function shortcutLabel(): string {
  const platform = typeof navigator === 'undefined' ? '' : (navigator.platform ?? '');
  return /Mac|iPhone|iPad/.test(platform) ? 'Cmd K' : 'Ctrl K';
}
