// Quick search on a thread of its own, in the browser setting: it reads the project's texts
// straight from the server, so that they never pass through the page.
import { markdownFileUrl } from '../../shared/bridge/docPaths';
import { contentListUrl } from './quickSearchSource';
import { createSearchHost, type FetchJson, type ToSearchHost } from './quickSearchHost';

const scope = self as unknown as DedicatedWorkerGlobalScope;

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

const handle = createSearchHost({
  post: (reply) => scope.postMessage(reply),
  fetchJson: fetchFromServer,
  listUrl: contentListUrl,
  documentUrl: markdownFileUrl,
  defer,
});

scope.onmessage = (event: MessageEvent<ToSearchHost>) => handle(event.data);
