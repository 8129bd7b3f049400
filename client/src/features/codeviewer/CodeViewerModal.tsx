// One project file over the whole window: highlighted text with line numbers, the named lines
// marked, find in file, and a table view for CSV and TSV files.
import {
  useCallback,
  useEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type MouseEvent,
  type SyntheticEvent,
} from 'react';
import { createPortal } from 'react-dom';
import { useCodeFile } from './useCodeFile';
import type { FileRecord } from '../../shared/documents/markdownFiles';
import { highlightCode } from './codeHighlight';
import {
  CODE_LINE_HEIGHT,
  CODE_VIEWER_MAXIMIZED_KEY,
  CODE_VIEWER_OVERLAY_CLASS,
  readCodeViewerMaximized,
  type CodeTarget,
} from './codeViewer';
import { isTableFile } from './csvTable';
import { writeStored } from '../../shared/storage';
import { CodeFindBar } from './CodeFindBar';
import { CodeTextView } from './CodeTextView';
import { CodeViewerHeader, type ViewMode } from './CodeViewerHeader';
import { CsvTable } from './CsvTable';
import { useCodeFind } from './useCodeFind';
import { useCodeViewerKeys } from './useCodeViewerKeys';

interface CodeViewerModalProps {
  target: CodeTarget | null;
  projectId: string | null | undefined;
  onClose: () => void;
}

const TAB_WIDTH = 8;

function overlayStyle(maximized: boolean): CSSProperties {
  return {
    position: 'fixed',
    inset: 0,
    // Above the document preview (1200), from which a reference can be followed.
    zIndex: 1300,
    background: 'var(--overlay-strong)',
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    padding: maximized ? 0 : 32,
  };
}

function dialogStyle(maximized: boolean): CSSProperties {
  return {
    display: 'flex',
    flexDirection: 'column',
    width: maximized ? '100%' : 'min(1200px, 100%)',
    height: '100%',
    background: 'var(--code-bg)',
    border: maximized ? 'none' : '1px solid var(--border-strong)',
    borderRadius: maximized ? 0 : 12,
    boxShadow: maximized ? 'none' : 'var(--glow-accent)',
    overflow: 'hidden',
    outline: 'none',
  };
}

const SCROLL_STYLE: CSSProperties = { flex: 1, minHeight: 0, overflow: 'auto', position: 'relative' };
const NOTE_STYLE: CSSProperties = { padding: 20, fontSize: 13, color: 'var(--text-muted)' };

function longestLineLength(lines: readonly string[]): number {
  let longest = 0;
  for (const line of lines) {
    if (line.length <= longest) continue;
    let tabs = 0;
    for (let at = line.indexOf('\t'); at >= 0; at = line.indexOf('\t', at + 1)) tabs += 1;
    longest = Math.max(longest, line.length + tabs * (TAB_WIDTH - 1));
  }
  return longest;
}

export function CodeViewerModal({ target, projectId, onClose }: CodeViewerModalProps) {
  if (!target) return null;
  return createPortal(<CodeViewerDialog target={target} projectId={projectId} onClose={onClose} />, document.body);
}

function CodeViewerDialog({ target, projectId, onClose }: CodeViewerModalProps & { target: CodeTarget }) {
  const { file, error } = useCodeFile(target.path, projectId);
  const tableFile = isTableFile(target.path);
  const rangesKey = JSON.stringify(target.ranges);
  const [mode, setMode] = useState<ViewMode>(target.ranges.length > 0 ? 'text' : 'table');
  const [modeFor, setModeFor] = useState(`${target.path}\n${rangesKey}`);
  if (modeFor !== `${target.path}\n${rangesKey}`) {
    setModeFor(`${target.path}\n${rangesKey}`);
    setMode(target.ranges.length > 0 ? 'text' : 'table');
  }
  const tableView = tableFile && mode === 'table';
  const [maximized, setMaximized] = useState(readCodeViewerMaximized);
  const [highlighted, setHighlighted] = useState<{ file: FileRecord; lines: string[] } | null>(null);
  const scrollRef = useRef<HTMLDivElement>(null);
  const findInputRef = useRef<HTMLInputElement>(null);
  const filterInputRef = useRef<HTMLInputElement>(null);
  const dialogRef = useRef<HTMLDivElement>(null);

  // The answer may lack content or carry something else; the viewer shows it as empty text.
  const content = typeof file?.content === 'string' ? file.content : '';
  const lines = highlighted && highlighted.file === file ? highlighted.lines : null;
  // The text view's work waits until the text is shown, so a table opens without it.
  const rawLines = useMemo(() => (file && !tableView ? content.split('\n') : null), [file, content, tableView]);
  const longestLine = useMemo(() => (rawLines ? longestLineLength(rawLines) : 0), [rawLines]);

  const ready = lines !== null;
  useEffect(() => {
    if (!file || tableView || ready) return undefined;
    let current = true;
    highlightCode(file.content, file.name || target.path).then((result) => {
      if (current) setHighlighted({ file, lines: result });
    });
    return () => {
      current = false;
    };
  }, [file, target.path, tableView, ready]);

  const firstNamedLine = target.ranges.length > 0 ? Math.min(...target.ranges.map(([start]) => start)) : 0;
  useEffect(() => {
    if (!lines || firstNamedLine === 0 || tableView) return;
    const area = scrollRef.current;
    if (area) area.scrollTop = Math.max(0, (firstNamedLine - 6) * CODE_LINE_HEIGHT);
  }, [lines, firstNamedLine, tableView]);

  const find = useCodeFind(lines ? rawLines : null, scrollRef);
  const active = find.matches[find.activeIndex] ?? null;
  useEffect(() => {
    const area = scrollRef.current;
    if (!active || !area) return undefined;
    area.scrollTop = Math.max(0, active.line * CODE_LINE_HEIGHT - area.clientHeight / 2);
    // Once drawn, the mark itself comes into view, sideways too.
    const frame = window.requestAnimationFrame(() => {
      const mark = area.querySelector('.code-viewer-match--active');
      if (mark && typeof mark.scrollIntoView === 'function')
        mark.scrollIntoView({ block: 'center', inline: 'nearest' });
    });
    return () => window.cancelAnimationFrame(frame);
  }, [active]);

  const openFind = useCallback(() => {
    if (tableView) {
      filterInputRef.current?.focus();
      filterInputRef.current?.select();
      return;
    }
    find.setOpen(true);
    window.requestAnimationFrame(() => {
      findInputRef.current?.focus();
      findInputRef.current?.select();
    });
  }, [tableView, find]);

  const toggleMaximized = useCallback(() => {
    setMaximized((on) => {
      writeStored(CODE_VIEWER_MAXIMIZED_KEY, on ? 'false' : 'true');
      return !on;
    });
  }, []);

  useCodeViewerKeys({
    findOpen: find.open,
    tableView,
    openFind,
    closeFind: () => find.setOpen(false),
    step: find.step,
    toggleWholeWord: find.toggleWholeWord,
    toggleMatchCase: find.toggleMatchCase,
    close: onClose,
  });

  useEffect(() => {
    dialogRef.current?.focus();
  }, []);

  // React hands events from the portal to the document's own elements; they stay here.
  const stop = (event: SyntheticEvent) => event.stopPropagation();
  const onOverlayClick = (event: MouseEvent<HTMLDivElement>) => {
    event.stopPropagation();
    if (event.target === event.currentTarget) onClose();
  };

  let body;
  if (tableView && file && !error) {
    body = <CsvTable content={content} fileName={file.name || target.path} filterInputRef={filterInputRef} />;
  } else {
    let inner;
    if (error) {
      inner = (
        <div style={{ ...NOTE_STYLE, color: 'var(--status-fail)' }}>
          Cannot open <code>{target.path}</code>: {error}
        </div>
      );
    } else if (lines) {
      inner = (
        <CodeTextView
          lines={lines}
          longestLine={longestLine}
          ranges={target.ranges}
          matchesByLine={find.matchesByLine}
          active={active}
          scrollRef={scrollRef}
        />
      );
    } else {
      inner = <div style={NOTE_STYLE}>{file ? 'Highlighting…' : 'Loading…'}</div>;
    }
    body = (
      <div ref={scrollRef} className="code-viewer-scroll" style={SCROLL_STYLE}>
        {inner}
      </div>
    );
  }

  return (
    <div
      className={CODE_VIEWER_OVERLAY_CLASS}
      style={overlayStyle(maximized)}
      onClick={onOverlayClick}
      onDoubleClick={stop}
      onMouseDown={stop}
      onPointerDown={stop}
      onKeyDown={stop}
    >
      <div
        ref={dialogRef}
        role="dialog"
        aria-modal="true"
        aria-label={`Code preview: ${target.path}`}
        tabIndex={-1}
        style={dialogStyle(maximized)}
      >
        <CodeViewerHeader
          target={target}
          tableFile={tableFile}
          mode={tableView ? 'table' : 'text'}
          onModeChange={setMode}
          lineCount={lines && !error ? lines.length : null}
          maximized={maximized}
          onToggleMaximized={toggleMaximized}
          onFind={openFind}
          onClose={onClose}
        />
        {find.open && !tableView && <CodeFindBar find={find} inputRef={findInputRef} />}
        {body}
      </div>
    </div>
  );
}
