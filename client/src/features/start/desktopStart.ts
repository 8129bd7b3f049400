import { docRoute } from '../../shared/bridge/docPaths';
import { earlyDocumentPath, sendEarlyRequests } from './sendEarlyRequests';
import { showStartScreen } from './startScreen';

// How long the first render waits for the start's answers. They are usually in well before; a
// slow backend gets the frame with its spinners instead of an empty window.
const ANSWERS_WAIT_MS = 1000;

// A fresh entry key, made as the router makes its own.
const entryKey = () => Math.random().toString(36).slice(2, 10);

/**
 * The desktop page's first steps, before React renders: the program opens on "/", which the
 * routes send on to "/docs", so the page goes there first and spares its first render a page that
 * is left at once; then the requests the first screen waits for go out. Once they are answered
 * the page moves on to the default document in place, as the documentation page would after its
 * first render, so that this render already shows it.
 */
export async function startDesktopPage(): Promise<void> {
  if (window.location.pathname === '/') {
    const { search, hash } = window.location;
    window.history.replaceState(window.history.state, '', `/docs${search}${hash}`);
  }
  // A kept first screen is drawn before the start's answers come in to take its frames' time.
  await showStartScreen(document.getElementById('root')!);
  const sent = sendEarlyRequests(window.location.pathname).catch(() => undefined);
  let timer: ReturnType<typeof setTimeout> | undefined;
  await Promise.race([sent, new Promise<void>((resolve) => (timer = setTimeout(resolve, ANSWERS_WAIT_MS)))]);
  clearTimeout(timer);
  // Named only where the page opened on the default document.
  const opened = earlyDocumentPath();
  if (!opened) return;
  // The router's own form of an entry, as its replacing navigation would leave it.
  const state = window.history.state as { usr?: unknown; idx?: unknown } | null;
  const idx = Number.isInteger(state?.idx) ? state?.idx : 0;
  window.history.replaceState({ usr: state?.usr ?? null, key: entryKey(), idx }, '', docRoute(opened));
}
