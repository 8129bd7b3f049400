import { afterEach, describe, expect, it, vi } from 'vitest';
import { startDesktopPage } from './desktopStart';
import { dropEarlyAnswers } from '../../shared/bridge/earlyRequests';
import { installFakeHost, uninstallFakeHost } from '../../test/fakeHost';
import { markdownEntry } from '../../test/markdownEntries';
import { project } from '../../test/projects';

afterEach(() => {
  vi.useRealTimers();
  dropEarlyAnswers();
  uninstallFakeHost();
  window.history.replaceState(null, '', '/');
});

const where = () => window.location.pathname + window.location.search + window.location.hash;

describe('the desktop page’s start', () => {
  // The default document is where the documentation page's replacing navigation would go, which
  // keeps neither query nor hash.
  it.each([
    { at: '/', to: '/docs/README.md', reads: true },
    { at: '/?x=1#top', to: '/docs/README.md', reads: true },
    { at: '/docs', to: '/docs/README.md', reads: true },
    { at: '/docs/a.md', to: '/docs/a.md', reads: false },
    { at: '/projects', to: '/projects', reads: false },
    { at: '/', files: [], to: '/docs', reads: false },
  ])('at $at goes to $to in place', async ({ at, files, to, reads }) => {
    window.history.replaceState(null, '', at);
    const length = window.history.length;
    const host = installFakeHost({
      list_projects: () => ({ projects: [project('p1')] }),
      list_markdown_files: () => files ?? [markdownEntry('README.md'), markdownEntry('a.md')],
      read_markdown_file: () => ({ ...markdownEntry('README.md'), content: '' }),
    });
    await startDesktopPage();
    expect(where()).toBe(to);
    expect(window.history.length).toBe(length);
    expect(host.commandNames().includes('read_markdown_file')).toBe(reads);
  });

  it('leaves an entry the router can tell from others, keeping its state', async () => {
    window.history.replaceState({ usr: { from: 'menu' }, key: 'k1', idx: 3 }, '', '/docs');
    installFakeHost({
      list_projects: () => ({ projects: [project('p1')] }),
      list_markdown_files: () => [markdownEntry('README.md')],
      read_markdown_file: () => ({ ...markdownEntry('README.md'), content: '' }),
    });
    await startDesktopPage();
    const state = window.history.state as { usr: unknown; key: unknown; idx: unknown };
    expect(state).toMatchObject({ usr: { from: 'menu' }, idx: 3 });
    expect(state.key).toEqual(expect.any(String));
    expect(state.key).not.toBe('k1');
  });

  it('does not wait long for a slow list: the page starts at /docs and the list is its own', async () => {
    vi.useFakeTimers();
    window.history.replaceState(null, '', '/');
    installFakeHost({
      list_projects: () => ({ projects: [project('p1')] }),
      list_markdown_files: () => new Promise(() => undefined),
    });
    const started = startDesktopPage();
    await vi.advanceTimersByTimeAsync(5000);
    await started;
    expect(where()).toBe('/docs');
  });
});
