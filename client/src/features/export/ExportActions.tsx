import { Download, Printer } from 'lucide-react';
import type { DocumentExport } from './useDocumentExport';

interface ExportActionsProps {
  exporter: DocumentExport;
  /** A loaded document, its details known, the editor closed. */
  ready: boolean;
}

export function ExportActions({ exporter, ready }: ExportActionsProps) {
  const { exportBusy } = exporter;
  const buttons = [
    {
      kind: 'html',
      variant: 'download',
      Icon: Download,
      label: 'Download HTML',
      busyLabel: 'Preparing HTML...',
      disabled: !ready || exportBusy === 'print',
      onClick: exporter.downloadHtmlExport,
    },
    {
      kind: 'print',
      variant: 'print',
      Icon: Printer,
      label: 'Print / Save as PDF',
      busyLabel: 'Opening Print View...',
      disabled: !ready || exportBusy === 'html',
      onClick: exporter.printHtmlExport,
    },
  ] as const;
  return (
    <>
      {buttons.map(({ kind, variant, Icon, label, busyLabel, disabled, onClick }) => {
        const busy = exportBusy === kind;
        const classes = ['docs-export-button', `docs-export-button--${variant}`];
        if (ready) classes.push('docs-export-button--ready');
        if (busy) classes.push('docs-export-button--busy');
        return (
          <button
            key={kind}
            type="button"
            className={classes.join(' ')}
            disabled={disabled}
            onClick={() => void onClick()}
          >
            <Icon size={14} strokeWidth={1.8} aria-hidden />
            {busy ? busyLabel : label}
          </button>
        );
      })}
    </>
  );
}
