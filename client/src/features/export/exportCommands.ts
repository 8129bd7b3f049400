// The desktop program's two export commands: the backend asks where to save, or prints the page
// in a window of its own.
import { invokeCommand } from '../../shared/bridge/api';

export interface ExportSaveResult {
  /** Where the file was written; null when the user cancelled the dialog. */
  path: string | null;
}

export function saveExportHtml(fileName: string, html: string): Promise<ExportSaveResult> {
  return invokeCommand<ExportSaveResult>('save_export_html', { fileName, html });
}

// Settles once the print window is open, before its page has loaded or printed.
export async function printExportHtml(title: string, html: string): Promise<void> {
  await invokeCommand<null>('print_export_html', { title, html });
}
