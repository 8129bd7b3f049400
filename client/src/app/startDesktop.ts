// Imported first, so that the desktop page's first requests go out before the other modules run.
import { isDesktopApp } from '../shared/bridge/api';
import { startDesktopPage } from '../features/start/desktopStart';

/** Settles once the first render may start: at once in a browser, on the desktop once the start's answers are in. */
export const pageStarted: Promise<void> = isDesktopApp()
  ? startDesktopPage().catch(() => undefined)
  : Promise.resolve();
