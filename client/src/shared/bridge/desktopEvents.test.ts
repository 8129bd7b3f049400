import { describe, expect, it, test, vi } from 'vitest';
import { deferred } from '../../test/deferred';
import { installFakeHost } from '../../test/fakeHost';
import type { HostDragDropEvent } from './desktopHost';
import { onBackendEvent, onDragDrop, subscribeDesktop, toDragDropPayload } from './desktopEvents';

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('subscribeDesktop', () => {
  it('does not subscribe outside the desktop program', () => {
    const subscribe = vi.fn();
    subscribeDesktop(subscribe)();
    expect(subscribe).not.toHaveBeenCalled();
  });

  it('removes a listener whose subscription arrives after the cancel', async () => {
    installFakeHost();
    const arrival = deferred<() => void>();
    const unlisten = vi.fn();
    const cancel = subscribeDesktop(() => arrival.promise);
    cancel();
    expect(unlisten).not.toHaveBeenCalled();
    arrival.resolve(unlisten);
    await flush();
    expect(unlisten).toHaveBeenCalledTimes(1);
    cancel();
    expect(unlisten).toHaveBeenCalledTimes(1);
  });

  it('removes an established listener at once, and only once', async () => {
    installFakeHost();
    const unlisten = vi.fn();
    const cancel = subscribeDesktop(async () => unlisten);
    await flush();
    cancel();
    cancel();
    expect(unlisten).toHaveBeenCalledTimes(1);
  });

  it('ignores a failed subscription', async () => {
    installFakeHost();
    const cancel = subscribeDesktop(() => Promise.reject(new Error('no events')));
    await flush();
    expect(cancel).not.toThrow();
  });
});

describe('onBackendEvent', () => {
  it('hands over the payload and leaks nothing when cancelled early', async () => {
    const host = installFakeHost();
    const handler = vi.fn();
    const early = onBackendEvent('menu-action', vi.fn());
    early();
    const kept = onBackendEvent('menu-action', handler);
    await flush();
    expect(host.listenerCount('menu-action')).toBe(1);
    host.emit('menu-action', 'reload');
    expect(handler).toHaveBeenCalledWith('reload');
    kept();
    expect(host.listenerCount('menu-action')).toBe(0);
  });
});

describe('onDragDrop', () => {
  test.each<[HostDragDropEvent, unknown]>([
    [
      { type: 'enter', paths: ['/a'], position: { x: 1, y: 2 } },
      { type: 'enter', paths: ['/a'], position: { x: 1, y: 2 } },
    ],
    [
      { type: 'over', paths: ['/a'], position: { x: 3, y: 4 } },
      { type: 'over', position: { x: 3, y: 4 } },
    ],
    [
      { type: 'drop', position: { x: 0, y: 1 } },
      { type: 'drop', paths: [], position: { x: 0, y: 1 } },
    ],
    [{ type: 'leave', position: { x: 0, y: 1 } }, { type: 'leave' }],
  ])('shapes %j', (event, payload) => {
    expect(toDragDropPayload(event)).toEqual(payload);
  });

  it('delivers the shaped payload', async () => {
    const host = installFakeHost();
    const handler = vi.fn();
    const cancel = onDragDrop(handler);
    await flush();
    host.dragDrop({ type: 'drop', paths: ['/home/u/notes'], position: { x: 5, y: 6 } });
    expect(handler).toHaveBeenCalledWith({ type: 'drop', paths: ['/home/u/notes'], position: { x: 5, y: 6 } });
    cancel();
    expect(host.dragDropListenerCount()).toBe(0);
  });
});
