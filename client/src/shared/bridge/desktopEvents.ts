// Subscriptions to what the desktop program pushes to the page: backend events and folder drops.
import {
  isDesktopApp,
  requireDesktopHost,
  type DragDropPosition,
  type HostDragDropEvent,
  type Unlisten,
} from './desktopHost';

export type { DragDropPosition } from './desktopHost';

export const DOCS_CHANGED_EVENT = 'docs-changed';
export const MENU_ACTION_EVENT = 'menu-action';
export const UPDATE_PROGRESS_EVENT = 'update-progress';
export const RELOAD_EVENT = 'vorlin:reload';
export const QUICK_SEARCH_EVENT = 'vorlin:quick-search';

export type DragDropPayload =
  | { type: 'enter'; paths: string[]; position: DragDropPosition }
  | { type: 'over'; position: DragDropPosition }
  | { type: 'drop'; paths: string[]; position: DragDropPosition }
  | { type: 'leave' };

const noop: Unlisten = () => undefined;

// Returns at once; a clean-up that runs before the host has confirmed the subscription still
// removes it when the confirmation arrives.
export function subscribeDesktop(subscribe: () => Promise<Unlisten>): Unlisten {
  if (!isDesktopApp()) return noop;
  let cancelled = false;
  let unlisten: Unlisten | null = null;
  let pending: Promise<Unlisten>;
  try {
    pending = Promise.resolve(subscribe());
  } catch {
    return noop;
  }
  pending.then(
    (arrived) => {
      if (cancelled) arrived();
      else unlisten = arrived;
    },
    () => undefined,
  );
  return () => {
    if (cancelled) return;
    cancelled = true;
    const arrived = unlisten;
    unlisten = null;
    arrived?.();
  };
}

export function onBackendEvent<T = unknown>(name: string, handler: (payload: T) => void): Unlisten {
  return subscribeDesktop(() => requireDesktopHost().listen(name, (payload) => handler(payload as T)));
}

const ORIGIN: DragDropPosition = { x: 0, y: 0 };

// The host sends one loose shape; pages see the four tagged forms.
export function toDragDropPayload(event: HostDragDropEvent): DragDropPayload {
  const position = event.position ?? ORIGIN;
  switch (event.type) {
    case 'enter':
    case 'drop':
      return { type: event.type, paths: event.paths ?? [], position };
    case 'over':
      return { type: 'over', position };
    default:
      return { type: 'leave' };
  }
}

export function onDragDrop(handler: (payload: DragDropPayload) => void): Unlisten {
  return subscribeDesktop(() => requireDesktopHost().onDragDrop((event) => handler(toDragDropPayload(event))));
}
