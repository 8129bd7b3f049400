import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { createElement } from 'react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { installFakeHost, uninstallFakeHost, type FakeHost } from '../../test/fakeHost';
import { DOCUMENT_RENDERED_MARK, DOCUMENT_SHOWN_MARK, START_SCREEN_MARK } from '../../shared/performanceMarks';
import { ACTIVE_PROJECT_STORAGE_KEY } from '../../shared/projects/project';
import { START_SCREEN_KEY } from './startScreen';

const SCREEN = '<div class="app"><a href="/docs/a.md">A</a><h1>Guide</h1></div>';
const SHOWN = { projectId: 'p1', path: 'README.md', content: '# Guide\n' };

type StartScreen = typeof import('./startScreen');

// A new page load at `location`: the modules start over, the storage stays.
async function freshPage(location = '/'): Promise<StartScreen & { root: HTMLElement }> {
  vi.resetModules();
  window.history.replaceState(null, '', location);
  performance.clearMarks();
  document.body.innerHTML = '<div id="root"></div>';
  return { ...(await import('./startScreen')), root: document.getElementById('root')! };
}

const mark = (name: string) => performance.getEntriesByName(name).length > 0;

// Draws frames until the screen's promise settles.
async function drawn(showing: Promise<void>): Promise<void> {
  for (let i = 0; i < 5; i += 1) await vi.advanceTimersByTimeAsync(100);
  await showing;
}

let host: FakeHost;
let kept: Record<string, unknown> | null;

beforeEach(() => {
  vi.useFakeTimers();
  window.localStorage.clear();
  kept = null;
  host = installFakeHost({
    keep_start_screen: (args) => {
      kept = args;
      return { kept: true };
    },
    start_screen: (args) =>
      kept && args.key === kept.key && args.projectId === kept.projectId ? { html: kept.html } : null,
  });
  window.localStorage.setItem(ACTIVE_PROJECT_STORAGE_KEY, 'p1');
});

afterEach(() => {
  vi.useRealTimers();
  uninstallFakeHost();
  window.history.replaceState(null, '', '/');
});

// A page load whose first screen (the root's HTML) is kept for the next one.
async function keepingPage(html = SCREEN): Promise<void> {
  const page = await freshPage();
  await drawn(page.showStartScreen(page.root));
  page.root.innerHTML = html;
  page.keepStartScreen(page.root, SHOWN);
  await vi.advanceTimersByTimeAsync(1000);
}

describe('the kept first screen', () => {
  test('is drawn inert at the next start, marked shown and rendered, and the first render replaces it', async () => {
    await keepingPage();
    expect(kept).toMatchObject({ ...SHOWN, html: SCREEN });
    expect(window.localStorage.getItem(START_SCREEN_KEY)).toBe(kept?.key);

    const page = await freshPage();
    const showing = page.showStartScreen(page.root);
    await vi.advanceTimersByTimeAsync(0);
    const screen = page.root.querySelector<HTMLElement>('.start-screen');
    expect(screen?.innerHTML).toBe(SCREEN);
    expect(screen?.inert).toBe(true);
    expect([mark(START_SCREEN_MARK), mark(DOCUMENT_SHOWN_MARK), mark(DOCUMENT_RENDERED_MARK)]).toEqual([
      true,
      true,
      false,
    ]);
    await drawn(showing);
    expect(mark(DOCUMENT_RENDERED_MARK)).toBe(true);

    vi.useRealTimers();
    await act(async () => createRoot(page.root).render(createElement('p', null, 'live')));
    expect(page.root.innerHTML).toBe('<p>live</p>');
  });

  test('is not kept again when the start drew it already', async () => {
    await keepingPage();
    const page = await freshPage();
    await drawn(page.showStartScreen(page.root));
    host.invoke.mockClear();
    // The live page, as the first render draws it.
    page.root.innerHTML = SCREEN;
    page.keepStartScreen(page.root, SHOWN);
    await vi.advanceTimersByTimeAsync(1000);
    expect(host.commandNames()).toEqual([]);
  });

  test.each([
    { case: 'a setting changed', change: () => window.localStorage.setItem('vorlin-theme', 'paper'), asks: false },
    {
      case: 'another project is stored',
      change: () => window.localStorage.setItem(ACTIVE_PROJECT_STORAGE_KEY, 'p2'),
      asks: false,
    },
    {
      case: 'no project is stored',
      change: () => window.localStorage.removeItem(ACTIVE_PROJECT_STORAGE_KEY),
      asks: false,
    },
    { case: 'the page opens on another location', location: '/docs/a.md', asks: false },
    { case: 'the backend finds it out of date', change: () => (kept = null), asks: true },
    {
      case: 'the backend fails',
      change: () =>
        host.handle('start_screen', () => {
          throw 'no';
        }),
      asks: true,
    },
  ])('is not drawn when $case', async ({ change, location, asks }) => {
    await keepingPage();
    change?.();
    host.invoke.mockClear();
    const page = await freshPage(location);
    await drawn(page.showStartScreen(page.root));
    expect(page.root.innerHTML).toBe('');
    expect(mark(DOCUMENT_SHOWN_MARK)).toBe(false);
    expect(host.commandNames()).toEqual(asks ? ['start_screen'] : []);
  });

  test('that the backend refused leaves no key behind', async () => {
    host.handle('keep_start_screen', () => ({ kept: false }));
    await keepingPage();
    expect(window.localStorage.getItem(START_SCREEN_KEY)).toBeNull();
  });

  test('is kept once a page load, and only where the page opened on the default document', async () => {
    const page = await freshPage('/docs/a.md');
    page.keepStartScreen(page.root, SHOWN);
    await vi.advanceTimersByTimeAsync(1000);
    expect(host.commandNames()).toEqual([]);

    const next = await freshPage('/docs');
    next.root.innerHTML = SCREEN;
    next.keepStartScreen(next.root, SHOWN);
    next.keepStartScreen(next.root, SHOWN);
    await vi.advanceTimersByTimeAsync(1000);
    expect(host.commandNames()).toEqual(['keep_start_screen']);
  });

  test('settles without frames in a window that draws none', async () => {
    await keepingPage();
    const page = await freshPage();
    const frames = vi.spyOn(window, 'requestAnimationFrame').mockImplementation(() => 0);
    await drawn(page.showStartScreen(page.root));
    expect(mark(DOCUMENT_RENDERED_MARK)).toBe(true);
    frames.mockRestore();
  });
});
