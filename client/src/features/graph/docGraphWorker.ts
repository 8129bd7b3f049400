// The layout of the Document Graph page, on a thread of its own.
import { createDocGraphLayout, type LayoutRequest } from './docGraphLayout';

const scope = self as unknown as DedicatedWorkerGlobalScope;

const handle = createDocGraphLayout({
  post: (reply, transfer) => scope.postMessage(reply, transfer),
  schedule: (callback, delayMs) => {
    const timer = setTimeout(callback, delayMs);
    return () => clearTimeout(timer);
  },
});

scope.onmessage = (event: MessageEvent<LayoutRequest>) => handle(event.data);
