// Quick search on a thread of its own: it reads the project's texts straight from the backend, so
// that they never pass through the page.
import { matchDesktopRoute, rejectionMessage } from '../lib/api';
import { markdownFileUrl } from '../lib/docPaths';
import { contentListUrl } from '../lib/quickSearchSource';
import { createSearchHost, type FetchJson, type ToSearchHost } from '../lib/quickSearchHost';

const scope = self as unknown as DedicatedWorkerGlobalScope;

// The desktop program's command channel, as the host bridge uses it.
const fetchFromDesktop: FetchJson = async (url) => {
  const route = matchDesktopRoute(url);
  if (!route) throw new Error(`No command for ${url}`);
  const response = await fetch(`ipc://localhost/${encodeURIComponent(route.command)}`, {
    method: 'POST',
    body: JSON.stringify(route.args),
  });
  if (!response.ok) {
    const text = await response.text();
    let rejection: unknown = text;
    try {
      rejection = JSON.parse(text);
    } catch {
      // plain text
    }
    throw new Error(rejectionMessage(rejection));
  }
  return response.json();
};

const fetchFromServer: FetchJson = async (url) => {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`HTTP ${response.status}: ${response.statusText}`);
  return response.json();
};

// Gives way to the messages already waiting (a newer search), without the wait that nested timers
// get.
const queued: (() => void)[] = [];
const wakeUp = new MessageChannel();
wakeUp.port1.onmessage = () => queued.shift()?.();
const defer = (callback: () => void) => {
  queued.push(callback);
  wakeUp.port2.postMessage(null);
};

let handle: ((message: ToSearchHost) => void) | null = null;

scope.onmessage = (event: MessageEvent<ToSearchHost | { type: 'init'; desktop: boolean }>) => {
  const message = event.data;
  if (message.type === 'init') {
    handle = createSearchHost({
      post: (reply) => scope.postMessage(reply),
      fetchJson: message.desktop ? fetchFromDesktop : fetchFromServer,
      listUrl: contentListUrl,
      documentUrl: markdownFileUrl,
      defer,
    });
    return;
  }
  handle?.(message);
};
