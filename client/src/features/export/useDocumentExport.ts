import { useCallback, useEffect, useState } from 'react';
import { isDesktopApp } from '../../shared/bridge/api';
import { printExportHtml, saveExportHtml } from './exportCommands';
import type { ExportOptions } from './buildExportHtml';
import {
  currentExportOptions,
  downloadInBrowser,
  openPrintTab,
  showInPrintTab,
  type ExportSource,
} from './exportRequest';
import { failureMessage } from '../../shared/bridge/failureMessage';
import { useLatest } from '../../shared/useLatest';

export type ExportBusy = '' | 'html' | 'print';

// The export's page builder (its markup, styles and page script) is not needed for the first
// screen: it loads with the first export.
async function buildExportHtml(options: ExportOptions): Promise<string> {
  const { buildExportHtml: build } = await import('./buildExportHtml');
  return build(options);
}

export interface DocumentExport {
  exportBusy: ExportBusy;
  exportError: string | null;
  exportNotice: string;
  downloadHtmlExport: () => Promise<void>;
  printHtmlExport: () => Promise<void>;
}

/** The Documentation page's two export actions and what they leave on the page. */
export function useDocumentExport(source: ExportSource, theme: string): DocumentExport {
  const [exportBusy, setExportBusy] = useState<ExportBusy>('');
  const [exportError, setExportError] = useState<string | null>(null);
  const [exportNotice, setExportNotice] = useState('');
  const latest = useLatest({ source, theme });

  // Another document: the messages were about the previous one.
  useEffect(() => {
    setExportError(null);
    setExportNotice('');
  }, [source.path, source.activeProjectId]);

  const downloadHtmlExport = useCallback(async () => {
    setExportError(null);
    setExportBusy('html');
    try {
      const options = currentExportOptions(latest.current.source);
      const html = await buildExportHtml({ ...options, mode: 'download', theme: latest.current.theme });
      if (isDesktopApp()) {
        setExportNotice('');
        const saved = await saveExportHtml(options.filename, html);
        if (saved?.path) setExportNotice(`Saved to ${saved.path}`);
      } else {
        downloadInBrowser(html, options.filename);
      }
    } catch (failure) {
      setExportError(failureMessage(failure));
    } finally {
      setExportBusy('');
    }
  }, [latest]);

  const printHtmlExport = useCallback(async () => {
    setExportError(null);
    setExportBusy('print');
    let tab: Window | null = null;
    try {
      const options = currentExportOptions(latest.current.source);
      const theme = latest.current.theme;
      if (isDesktopApp()) {
        const html = await buildExportHtml({ ...options, mode: 'print', nativePrint: true, theme });
        await printExportHtml(options.title, html);
      } else {
        tab = openPrintTab(options.title);
        const html = await buildExportHtml({ ...options, mode: 'print', theme });
        showInPrintTab(tab, html);
      }
    } catch (failure) {
      if (tab && !tab.closed) tab.close();
      setExportError(failureMessage(failure));
    } finally {
      setExportBusy('');
    }
  }, [latest]);

  return { exportBusy, exportError, exportNotice, downloadHtmlExport, printHtmlExport };
}
