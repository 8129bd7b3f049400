// What the Documentation page's export actions hand to the builder, and the browser's own ways
// of handing the page over (a download, or a tab that prints itself).
import type { ExportOptions } from './buildExportHtml';
import { exportFileName } from './exportFileName';
import { captureExportTheme } from './exportTheme';

export const NO_DOCUMENT_MESSAGE = 'No markdown document is selected.';
export const NOT_LOADED_MESSAGE = 'Export is unavailable until the rendered document finishes loading.';
export const PRINT_TAB_BLOCKED_MESSAGE = 'The print export window was blocked by the browser.';

const HTML_TYPE = 'text/html;charset=utf-8';
const PRINT_URL_LIFETIME_MS = 60_000;

export interface ExportSource {
  path: string;
  /** The text as last loaded, reloaded from disk or saved. */
  content: string;
  fileName?: string | null;
  activeProjectId?: string | null;
  projectRoot?: string | null;
}

export type ExportRequest = ExportOptions & { filename: string; title: string };

const withoutMd = (name: string) => name.replace(/\.md$/i, '');

export function currentExportOptions(source: ExportSource): ExportRequest {
  if (!source.path) throw new Error(NO_DOCUMENT_MESSAGE);
  if (!source.content.trim()) throw new Error(NOT_LOADED_MESSAGE);
  return {
    activeProjectId: source.activeProjectId ?? null,
    content: source.content,
    exportTheme: captureExportTheme(typeof document === 'undefined' ? null : document.documentElement),
    exportedAt: new Date().toISOString(),
    filename: exportFileName(source.path),
    filePath: source.path,
    projectRoot: source.projectRoot ?? undefined,
    title: withoutMd(source.fileName ?? '') || withoutMd(source.path),
  };
}

export function downloadInBrowser(html: string, filename: string): void {
  const url = URL.createObjectURL(new Blob([html], { type: HTML_TYPE }));
  const link = document.createElement('a');
  link.href = url;
  link.download = filename;
  document.body.appendChild(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(url), 0);
}

/** A new tab, opened at once (before any wait, so the browser counts it as the click's), showing a placeholder. */
export function openPrintTab(title: string): Window {
  const tab = window.open('', '_blank');
  if (!tab) throw new Error(PRINT_TAB_BLOCKED_MESSAGE);
  tab.opener = null;
  tab.document.title = `${title} — Preparing print export`;
  const note = tab.document.createElement('p');
  note.style.fontFamily = 'sans-serif';
  note.style.padding = '24px';
  note.textContent = 'Preparing print export…';
  tab.document.body.replaceChildren(note);
  return tab;
}

/** Shows the page in the tab, without a history entry; its object URL is released a minute later. */
export function showInPrintTab(tab: Window, html: string): void {
  const url = URL.createObjectURL(new Blob([html], { type: HTML_TYPE }));
  try {
    tab.location.replace(url);
  } catch (failure) {
    URL.revokeObjectURL(url);
    throw failure;
  }
  window.setTimeout(() => URL.revokeObjectURL(url), PRINT_URL_LIFETIME_MS);
}
