// The bridge object that the desktop program installs on the main window before page scripts run.

export interface DragDropPosition {
  x: number;
  y: number;
}

export interface HostDragDropEvent {
  type: 'enter' | 'over' | 'drop' | 'leave';
  paths?: string[];
  position?: DragDropPosition;
}

export type Unlisten = () => void;

export interface DesktopHost {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  convertFileSrc(path: string, scheme: string): string;
  listen(event: string, handler: (payload: unknown) => void): Promise<Unlisten>;
  onDragDrop(handler: (event: HostDragDropEvent) => void): Promise<Unlisten>;
}

declare global {
  interface Window {
    __VORLIN_HOST__?: DesktopHost;
  }
}

export function desktopHost(): DesktopHost | undefined {
  if (typeof window === 'undefined') return undefined;
  return window.__VORLIN_HOST__ ?? undefined;
}

export function isDesktopApp(): boolean {
  return desktopHost() !== undefined;
}

// Only called where isDesktopApp() has been checked.
export function requireDesktopHost(): DesktopHost {
  const host = desktopHost();
  if (!host) throw new Error('Only available in the desktop app');
  return host;
}
