import { FileText, Maximize2, Minimize2, Search, Table2 } from 'lucide-react';
import type { CSSProperties, MouseEvent } from 'react';
import { formatLineRanges, type CodeTarget } from './codeViewer';
import { toolButtonStyle } from './viewerStyles';

export type ViewMode = 'text' | 'table';

interface CodeViewerHeaderProps {
  target: CodeTarget;
  tableFile: boolean;
  mode: ViewMode;
  onModeChange: (mode: ViewMode) => void;
  lineCount: number | null;
  maximized: boolean;
  onToggleMaximized: () => void;
  onFind: () => void;
  onClose: () => void;
}

const HEADER_STYLE: CSSProperties = {
  display: 'flex',
  alignItems: 'center',
  gap: 8,
  padding: '10px 12px 10px 16px',
  borderBottom: '1px solid var(--border)',
  background: 'var(--bg-base)',
  flex: 'none',
};
const PATH_STYLE: CSSProperties = {
  flex: 1,
  minWidth: 0,
  overflow: 'hidden',
  textOverflow: 'ellipsis',
  whiteSpace: 'nowrap',
  fontFamily: 'var(--font-mono)',
  fontSize: 13,
  color: 'var(--text-primary)',
};
const CHIP_STYLE: CSSProperties = {
  flex: 'none',
  padding: '2px 8px',
  borderRadius: 'var(--radius-pill)',
  background: 'var(--accent-soft)',
  color: 'var(--accent)',
  fontFamily: 'var(--font-mono)',
  fontSize: 11.5,
};
const MUTED_STYLE: CSSProperties = { flex: 'none', fontSize: 12, color: 'var(--text-muted)', whiteSpace: 'nowrap' };

export function CodeViewerHeader(props: CodeViewerHeaderProps) {
  const { target, tableFile, mode, onModeChange, lineCount, maximized, onToggleMaximized, onFind, onClose } = props;
  // A double click on the bar itself, not on its controls, toggles the size.
  const onDoubleClick = (event: MouseEvent<HTMLDivElement>) => {
    if ((event.target as HTMLElement).closest('button, input, label')) return;
    onToggleMaximized();
  };
  const table = mode === 'table';
  return (
    <div style={HEADER_STYLE} onDoubleClick={onDoubleClick}>
      <span style={PATH_STYLE} title={target.path}>
        {target.path}
      </span>
      {target.ranges.length > 0 && <span style={CHIP_STYLE}>L{formatLineRanges(target.ranges)}</span>}
      {tableFile && (
        <div role="group" aria-label="View as" style={{ display: 'flex', alignItems: 'center', gap: 4, flex: 'none' }}>
          <span style={MUTED_STYLE}>View as</span>
          <button
            type="button"
            title="Show as table"
            aria-pressed={table}
            onClick={() => onModeChange('table')}
            style={toolButtonStyle(table)}
          >
            <Table2 size={13} /> Table
          </button>
          <button
            type="button"
            title="Show raw text"
            aria-pressed={!table}
            onClick={() => onModeChange('text')}
            style={toolButtonStyle(!table)}
          >
            <FileText size={13} /> Text
          </button>
        </div>
      )}
      {!table && lineCount !== null && <span style={MUTED_STYLE}>{lineCount} lines</span>}
      <button
        type="button"
        aria-label={table ? 'Filter rows' : 'Find in file'}
        title={table ? 'Filter rows (Ctrl+F / ⌘F)' : 'Find in file (Ctrl+F / ⌘F)'}
        onClick={onFind}
        style={toolButtonStyle()}
      >
        <Search size={14} />
      </button>
      <button
        type="button"
        aria-label={maximized ? 'Restore default size' : 'Maximize'}
        title={maximized ? 'Restore default size' : 'Maximize to full screen'}
        aria-pressed={maximized}
        onClick={onToggleMaximized}
        style={toolButtonStyle(maximized)}
      >
        {maximized ? <Minimize2 size={14} /> : <Maximize2 size={14} />}
      </button>
      <button
        type="button"
        aria-label="Close code preview"
        onClick={onClose}
        style={{ ...toolButtonStyle(), fontSize: 16 }}
      >
        ×
      </button>
    </div>
  );
}
