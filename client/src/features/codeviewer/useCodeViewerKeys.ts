// The viewer's keys, taken on the window before anything below sees them (the page's own find
// included) while the viewer is open.
import { useEffect } from 'react';
import { useLatest } from '../../shared/useLatest';

export interface CodeViewerKeyActions {
  findOpen: boolean;
  tableView: boolean;
  openFind: () => void;
  closeFind: () => void;
  step: (delta: number) => void;
  toggleWholeWord: () => void;
  toggleMatchCase: () => void;
  close: () => void;
}

function isKey(event: KeyboardEvent, letter: string): boolean {
  return event.key.toLowerCase() === letter || event.code === `Key${letter.toUpperCase()}`;
}

export function useCodeViewerKeys(actions: CodeViewerKeyActions): void {
  const latest = useLatest(actions);
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const current = latest.current;
      const command = event.ctrlKey || event.metaKey;
      const take = () => {
        event.preventDefault();
        event.stopPropagation();
      };
      if (event.key === 'Escape') {
        event.stopPropagation();
        if (current.findOpen) current.closeFind();
        else current.close();
      } else if (command && isKey(event, 'f')) {
        take();
        current.openFind();
      } else if (command && isKey(event, 'g')) {
        take();
        if (!current.tableView && current.findOpen) current.step(event.shiftKey ? -1 : 1);
        else current.openFind();
      } else if (event.altKey && !command && current.findOpen && isKey(event, 'w')) {
        take();
        current.toggleWholeWord();
      } else if (event.altKey && !command && current.findOpen && isKey(event, 'c')) {
        take();
        current.toggleMatchCase();
      }
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [latest]);
}
