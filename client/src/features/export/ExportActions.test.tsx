import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import App from '../../app/App';
import { installFakeHost, uninstallFakeHost } from '../../test/fakeHost';
import { deferred } from '../../test/deferred';
import { markdownEntry } from '../../test/markdownEntries';
import { project } from '../../test/projects';
import type { DocumentExport } from './useDocumentExport';
import { ExportActions } from './ExportActions';

const DOCUMENT = '# Guide\n\nInstall the widget.\n';

function openGuide(files: Record<string, string> = { 'notes/Guide.md': DOCUMENT }) {
  window.history.replaceState(null, '', '/docs/notes/Guide.md');
  const entry = (file: string) => markdownEntry(file, files[file], { lastModified: '2025-03-05T12:00:00.000Z' });
  const host = installFakeHost({
    list_projects: () => ({ projects: [project('p1')] }),
    watch_project: () => null,
    list_markdown_files: () => Object.keys(files).map(entry),
    read_markdown_file: ({ path }) => ({ ...entry(path as string), content: files[path as string] }),
  });
  render(<App />);
  return host;
}

const blobText = (blob: Blob) =>
  new Promise<string>((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.readAsText(blob);
  });

const button = (name: string) => screen.findByRole('button', { name });
const exportCall = (host: ReturnType<typeof installFakeHost>, command: string) =>
  host.invoke.mock.calls.find(([name]) => name === command)?.[1] as Record<string, string> | undefined;

beforeEach(() => {
  Element.prototype.scrollTo = vi.fn();
  Element.prototype.scrollIntoView = vi.fn();
});

afterEach(() => {
  window.history.replaceState(null, '', '/');
  vi.restoreAllMocks();
});

describe('the export actions in the desktop program', () => {
  it('saves through the save dialog, busy meanwhile, and says where the file went', async () => {
    const host = openGuide();
    const answer = deferred<unknown>();
    host.handle('save_export_html', () => answer.promise);
    await screen.findByRole('heading', { level: 1, name: 'Guide' });
    // The tree follows the first document; its spinner is a status of its own.
    await screen.findByRole('tree');
    fireEvent.click(await button('Download HTML'));
    expect(await button('Preparing HTML...')).toBeEnabled();
    expect(screen.getByRole('button', { name: 'Print / Save as PDF' })).toBeDisabled();
    await waitFor(() => expect(exportCall(host, 'save_export_html')).toBeDefined());
    const { fileName, html } = exportCall(host, 'save_export_html')!;
    expect(fileName).toBe('notes-guide.html');
    const page = new DOMParser().parseFromString(html, 'text/html');
    expect(page.title).toBe('Guide');
    expect(page.querySelector('.export-save-card')).not.toBeNull();
    expect(page.querySelector('.markdown-body')!.textContent).toContain('Install the widget.');

    answer.resolve({ path: '/home/u/notes-guide.html' });
    expect(await screen.findByRole('status')).toHaveTextContent('Saved to /home/u/notes-guide.html');
    expect(await button('Download HTML')).toBeEnabled();
    expect(screen.getByRole('button', { name: 'Print / Save as PDF' })).toBeEnabled();

    // A cancelled dialog clears the notice and says nothing.
    host.handle('save_export_html', () => ({ path: null }));
    fireEvent.click(screen.getByRole('button', { name: 'Download HTML' }));
    await waitFor(() => expect(screen.queryByText(/Saved to/)).toBeNull());
    expect(await button('Download HTML')).toBeEnabled();
    expect(screen.queryByText(/Export failed/)).toBeNull();
  });

  it('hands a natively printed page to the print window and shows a failure', async () => {
    const host = openGuide();
    const answer = deferred<unknown>();
    host.handle('print_export_html', () => answer.promise);
    await screen.findByRole('heading', { level: 1, name: 'Guide' });
    fireEvent.click(await button('Print / Save as PDF'));
    expect(await button('Opening Print View...')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Download HTML' })).toBeDisabled();
    await waitFor(() => expect(exportCall(host, 'print_export_html')).toBeDefined());
    const { title, html } = exportCall(host, 'print_export_html')!;
    expect(title).toBe('Guide');
    const page = new DOMParser().parseFromString(html, 'text/html');
    expect(page.querySelector('.export-kicker')!.textContent).toBe('Print-ready export');
    expect(page.querySelectorAll('script')).toHaveLength(1);
    expect(page.querySelector('.export-actions, .export-save-card')).toBeNull();
    answer.resolve(null);
    expect(await button('Print / Save as PDF')).toBeEnabled();

    host.handle('print_export_html', () => {
      throw { error: 'Preview lock poisoned', status: 500 };
    });
    fireEvent.click(screen.getByRole('button', { name: 'Print / Save as PDF' }));
    expect(await screen.findByText('Export failed: Preview lock poisoned')).toBeInTheDocument();
  });

  it('leaves the actions out while the editor is open', async () => {
    openGuide();
    await screen.findByRole('heading', { level: 1, name: 'Guide' });
    fireEvent.click(screen.getByRole('button', { name: 'Edit Markdown' }));
    await waitFor(() => expect(screen.queryByRole('button', { name: 'Download HTML' })).toBeNull());
    expect(screen.queryByRole('button', { name: 'Print / Save as PDF' })).toBeNull();
  });
});

describe('the export actions in a browser', () => {
  it('downloads the page as a file', async () => {
    openGuide();
    await screen.findByRole('heading', { level: 1, name: 'Guide' });
    uninstallFakeHost();
    const created: Blob[] = [];
    URL.createObjectURL = vi.fn((blob: Blob) => {
      created.push(blob);
      return 'blob:export';
    });
    URL.revokeObjectURL = vi.fn();
    const clicked: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this.download);
    });
    await waitFor(() => expect(screen.getByRole('button', { name: 'Download HTML' })).toBeEnabled());
    fireEvent.click(screen.getByRole('button', { name: 'Download HTML' }));
    await waitFor(() => expect(clicked).toEqual(['notes-guide.html']));
    expect(created[0].type).toBe('text/html;charset=utf-8');
    await waitFor(() => expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:export'));
  });

  it('says so when the browser blocks the print tab', async () => {
    openGuide();
    await screen.findByRole('heading', { level: 1, name: 'Guide' });
    uninstallFakeHost();
    vi.spyOn(window, 'open').mockReturnValue(null);
    await waitFor(() => expect(screen.getByRole('button', { name: 'Print / Save as PDF' })).toBeEnabled());
    fireEvent.click(screen.getByRole('button', { name: 'Print / Save as PDF' }));
    expect(
      await screen.findByText('Export failed: The print export window was blocked by the browser.'),
    ).toBeInTheDocument();
  });

  it('prints from a tab that shows a placeholder until the page is ready', async () => {
    openGuide();
    await screen.findByRole('heading', { level: 1, name: 'Guide' });
    uninstallFakeHost();
    const tabDocument = document.implementation.createHTMLDocument('');
    const tab = {
      document: tabDocument,
      opener: window,
      closed: false,
      close: vi.fn(),
      location: { replace: vi.fn() },
    };
    vi.spyOn(window, 'open').mockReturnValue(tab as unknown as Window);
    const pages: Blob[] = [];
    URL.createObjectURL = vi.fn((blob: Blob) => {
      pages.push(blob);
      return 'blob:print';
    });
    URL.revokeObjectURL = vi.fn();
    fireEvent.click(screen.getByRole('button', { name: 'Print / Save as PDF' }));
    expect(tab.opener).toBeNull();
    expect(tabDocument.title).toBe('Guide — Preparing print export');
    expect(tabDocument.body.textContent).toBe('Preparing print export…');
    await waitFor(() => expect(tab.location.replace).toHaveBeenCalledWith('blob:print'));
    const page = new DOMParser().parseFromString(await blobText(pages[0]), 'text/html');
    expect(page.querySelector('.export-actions')).not.toBeNull();
    expect(page.querySelectorAll('script')).toHaveLength(2);
    expect(tab.close).not.toHaveBeenCalled();
  });
});

describe('ExportActions', () => {
  const exporter = (busy: DocumentExport['exportBusy'] = ''): DocumentExport => ({
    exportBusy: busy,
    exportError: null,
    exportNotice: '',
    downloadHtmlExport: vi.fn(async () => undefined),
    printHtmlExport: vi.fn(async () => undefined),
  });

  it('disables both actions until the document is ready', () => {
    render(<ExportActions exporter={exporter()} ready={false} />);
    expect(screen.getByRole('button', { name: 'Download HTML' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Print / Save as PDF' })).toBeDisabled();
  });
});
