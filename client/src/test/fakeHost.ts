// A stand-in for the desktop program's bridge object, installed on window for one test.
import { vi, type Mock } from 'vitest';
import type { DesktopHost, HostDragDropEvent, Unlisten } from '../shared/bridge/desktopHost';

export type CommandHandler = (args: Record<string, unknown>) => unknown;

export interface FakeHost extends DesktopHost {
  invoke: Mock<(command: string, args: Record<string, unknown>) => Promise<unknown>>;
  /** Sets or replaces how a command answers; a throw becomes the rejection value. */
  handle(command: string, handler: CommandHandler): void;
  /** Delivers a backend event to its current listeners. */
  emit(event: string, payload: unknown): void;
  dragDrop(event: HostDragDropEvent): void;
  listenerCount(event: string): number;
  dragDropListenerCount(): number;
  /** Commands in the order they were invoked. */
  commandNames(): string[];
}

export function installFakeHost(handlers: Record<string, CommandHandler> = {}): FakeHost {
  const table = new Map(Object.entries(handlers));
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const dropListeners = new Set<(event: HostDragDropEvent) => void>();

  const invoke = vi.fn(async (command: string, args: Record<string, unknown>) => {
    const handler = table.get(command);
    // The framework rejects unknown commands with plain text.
    if (!handler) throw `Command ${command} not found`;
    return handler(args);
  });

  const host: FakeHost = {
    invoke,
    convertFileSrc: (path, scheme) => `${scheme}://localhost/${encodeURIComponent(path)}`,
    listen: async (event, handler) => {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set);
      const wrapped = (payload: unknown) => handler(payload);
      set.add(wrapped);
      const unlisten: Unlisten = () => set.delete(wrapped);
      return unlisten;
    },
    onDragDrop: async (handler) => {
      const wrapped = (event: HostDragDropEvent) => handler(event);
      dropListeners.add(wrapped);
      return () => dropListeners.delete(wrapped);
    },
    handle: (command, handler) => table.set(command, handler),
    emit: (event, payload) => listeners.get(event)?.forEach((fn) => fn(payload)),
    dragDrop: (event) => dropListeners.forEach((fn) => fn(event)),
    listenerCount: (event) => listeners.get(event)?.size ?? 0,
    dragDropListenerCount: () => dropListeners.size,
    commandNames: () => invoke.mock.calls.map(([command]) => command),
  };
  window.__VORLIN_HOST__ = host;
  return host;
}

export function uninstallFakeHost(): void {
  delete window.__VORLIN_HOST__;
}
