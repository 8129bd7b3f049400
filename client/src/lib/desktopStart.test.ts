import { afterEach, describe, expect, it } from 'vitest';
import { startDesktopPage } from './desktopStart';
import { dropEarlyAnswers } from './earlyRequests';
import { installFakeHost, uninstallFakeHost } from '../test/fakeHost';
import { markdownEntry } from '../test/markdownEntries';
import { project } from '../test/projects';

afterEach(() => {
  dropEarlyAnswers();
  uninstallFakeHost();
  window.history.replaceState(null, '', '/');
});

describe('the desktop page’s start', () => {
  it.each([
    { at: '/', to: '/docs', reads: true },
    { at: '/?x=1#top', to: '/docs?x=1#top', reads: true },
    { at: '/docs', to: '/docs', reads: true },
    { at: '/projects', to: '/projects', reads: false },
  ])('at $at goes to $to in place', async ({ at, to, reads }) => {
    window.history.replaceState(null, '', at);
    const length = window.history.length;
    const host = installFakeHost({
      list_projects: () => ({ projects: [project('p1')] }),
      list_markdown_files: () => [markdownEntry('README.md')],
      read_markdown_file: () => ({ ...markdownEntry('README.md'), content: '' }),
    });
    await startDesktopPage();
    expect(window.location.pathname + window.location.search + window.location.hash).toBe(to);
    expect(window.history.length).toBe(length);
    expect(host.commandNames().includes('read_markdown_file')).toBe(reads);
  });
});
