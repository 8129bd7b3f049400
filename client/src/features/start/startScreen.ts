// Most starts show what the last one showed first. That first screen is kept as HTML, and the
// next start draws it while the page's script is still loading and running: the backend hands it
// over only when nothing it was drawn from has changed (the projects, the project's top folder,
// the document), and this page only when its own state is the same (build, location, stored
// settings, window size). The kept screen is inert; the first render replaces it with the live
// page, which looks the same.
import { afterFrames } from '../../shared/afterFrames';
import { invokeCommand, isDesktopApp } from '../../shared/bridge/api';
import { BUILD } from '../../shared/buildId';
import {
  DOCUMENT_RENDERED_MARK,
  DOCUMENT_SHOWN_MARK,
  START_SCREEN_MARK,
  markOnce,
} from '../../shared/performanceMarks';
import { readStoredProjectId } from '../../shared/projects/project';
import { KEEP_DELAY_MS, START_TREE_KEY } from '../markdown/chunks/startTree';
import { readStored, storedItems, writeStored } from '../../shared/storage';

/** The key the kept screen was kept under: a start whose key differs does not ask for it. */
export const START_SCREEN_KEY = 'vorlin:start-screen';
// The locations the page opens on the default document from.
export const DEFAULT_DOCUMENT_LOCATIONS: ReadonlySet<string> = new Set(['/', '/docs', '/docs/']);
const NOT_SETTINGS = new Set([START_SCREEN_KEY, START_TREE_KEY]);

// The page load's state, read as it starts: what the screen is drawn from on this side.
const startLocation = typeof window === 'undefined' ? '' : window.location.pathname;
let startKey: string | null = null;
// The HTML this page load drew first, and whether its first screen was looked at for keeping.
let shownHtml: string | null = null;
let kept = false;

function pageKey(): string {
  startKey ??= JSON.stringify({
    build: BUILD,
    location: startLocation,
    width: window.innerWidth,
    height: window.innerHeight,
    settings: storedItems(NOT_SETTINGS),
  });
  return startKey;
}

const keeps = () => isDesktopApp() && BUILD !== null && DEFAULT_DOCUMENT_LOCATIONS.has(startLocation);

let showing: Promise<void> | null = null;

/**
 * Draws the kept screen into the root when it is still what the page would show; settles once it
 * has been drawn (two frames), or at once when there is none. Once a page load.
 */
export function showStartScreen(root: HTMLElement): Promise<void> {
  showing ??= drawKeptScreen(root);
  return showing;
}

async function drawKeptScreen(root: HTMLElement): Promise<void> {
  if (!keeps()) return;
  const projectId = readStoredProjectId();
  const key = pageKey();
  if (!projectId || readStored(START_SCREEN_KEY) !== key) return;
  let answer: { html?: unknown } | null;
  try {
    answer = await invokeCommand<{ html?: unknown } | null>('start_screen', { projectId, key });
  } catch {
    return;
  }
  if (typeof answer?.html !== 'string' || root.childNodes.length > 0) return;
  const screen = document.createElement('div');
  screen.className = 'start-screen';
  screen.inert = true;
  screen.innerHTML = answer.html;
  root.append(screen);
  shownHtml = answer.html;
  markOnce(START_SCREEN_MARK);
  markOnce(DOCUMENT_SHOWN_MARK);
  await new Promise<void>((drawn) => afterFrames(2, drawn));
  markOnce(DOCUMENT_RENDERED_MARK);
}

/**
 * The live page's first screen, once drawn: when it shows the start's default document, it is
 * kept for the next start (unless it is the screen this start drew already). Once a page load.
 */
export function keepStartScreen(root: HTMLElement, shown: { projectId: string; path: string; content: string }): void {
  if (kept || !keeps()) return;
  kept = true;
  const html = root.innerHTML;
  if (html === shownHtml || !shown.projectId || !shown.path) return;
  const key = pageKey();
  window.setTimeout(() => {
    void invokeCommand<{ kept?: unknown }>('keep_start_screen', { ...shown, key, html })
      .then((answer) => {
        if (answer?.kept === true) writeStored(START_SCREEN_KEY, key);
      })
      .catch(() => undefined);
  }, KEEP_DELAY_MS);
}
