import { sendEarlyRequests } from './earlyRequests';

/**
 * The desktop page's first steps, before React renders: the program opens on "/", which the
 * routes send on to "/docs", so the page goes there first and spares its first render a page that
 * is left at once; then the requests the first screen waits for go out.
 */
export function startDesktopPage(): Promise<void> {
  if (window.location.pathname === '/') {
    const { search, hash } = window.location;
    window.history.replaceState(window.history.state, '', `/docs${search}${hash}`);
  }
  return sendEarlyRequests(window.location.pathname);
}
