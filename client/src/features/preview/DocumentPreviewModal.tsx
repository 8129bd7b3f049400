import { useEffect, useRef, useState, type CSSProperties } from 'react';
import { usePreviewDocParam } from './usePreviewDocParam';
import { useProjects } from '../../shared/projects/useProjects';
import { apiFetch } from '../../shared/bridge/api';
import { isCodeViewerOpen } from '../codeviewer/codeViewer';
import { markdownFileUrl } from '../../shared/bridge/docPaths';
import { nextFocusTarget } from '../../shared/focusTrap';
import type { FileRecord } from '../../shared/documents/markdownFiles';
import { responseErrorMessage } from '../../shared/bridge/responseError';
import { MarkdownView } from '../markdown/MarkdownView';
import { MarkedDocument } from '../find/MarkedDocument';
import { failureMessage } from '../../shared/bridge/failureMessage';

interface DocumentPreviewModalProps {
  /** The document to show; nothing is rendered while it is empty. */
  filePath: string;
  onClose: () => void;
}

type FileDetails = Pick<FileRecord, 'size' | 'lastModified' | 'name'>;

const layerStyle: CSSProperties = {
  position: 'fixed',
  inset: 0,
  zIndex: 1200,
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'center',
};

const backdropStyle: CSSProperties = { position: 'absolute', inset: 0, background: 'var(--overlay-strong)' };

const dialogStyle: CSSProperties = {
  position: 'relative',
  width: '90%',
  maxWidth: 980,
  maxHeight: '90vh',
  display: 'flex',
  flexDirection: 'column',
  background: 'var(--bg-surface)',
  border: '1px solid var(--border)',
  borderRadius: 10,
  boxShadow: 'var(--shadow-lg)',
  backdropFilter: 'blur(18px)',
  WebkitBackdropFilter: 'blur(18px)',
  overflow: 'hidden',
  outline: 'none',
};

const headerStyle: CSSProperties = {
  display: 'flex',
  alignItems: 'center',
  gap: 12,
  padding: '12px 16px 12px 20px',
  background: 'var(--bg-base)',
  borderBottom: '1px solid var(--border)',
};

const bodyStyle: CSSProperties = {
  padding: '20px 28px',
  overflow: 'auto',
  maxHeight: 'calc(90vh - 64px)',
};

/** One document of the active project, rendered over the current page. */
export function DocumentPreviewModal({ filePath, onClose }: DocumentPreviewModalProps) {
  if (!filePath) return null;
  return <PreviewDialog filePath={filePath} onClose={onClose} />;
}

function PreviewDialog({ filePath, onClose }: DocumentPreviewModalProps) {
  const { activeProjectId } = useProjects();
  const [shownPath, setShownPath] = useState(filePath);
  const [content, setContent] = useState('');
  // Kept for the owner's future use; the dialog shows only the document.
  const [, setDetails] = useState<FileDetails | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const dialogRef = useRef<HTMLDivElement>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  const [shownFor, setShownFor] = useState(filePath);
  if (shownFor !== filePath) {
    setShownFor(filePath);
    setShownPath(filePath);
  }

  usePreviewDocParam(shownPath);

  useEffect(() => {
    if (!shownPath) return undefined;
    let current = true;
    setLoading(true);
    setError(null);
    setContent('');
    setDetails(null);
    (async () => {
      try {
        const response = await apiFetch(markdownFileUrl(shownPath, activeProjectId));
        if (!response.ok) throw new Error(await responseErrorMessage(response));
        const record = (await response.json()) as FileRecord;
        if (!current) return;
        setContent(record?.content ?? '');
        setDetails({ size: record?.size, lastModified: record?.lastModified, name: record?.name });
      } catch (failure) {
        if (current) setError(failureMessage(failure));
      } finally {
        if (current) setLoading(false);
      }
    })();
    return () => {
      current = false;
    };
  }, [shownPath, activeProjectId]);

  useEffect(() => {
    const timer = window.setTimeout(() => dialogRef.current?.focus(), 0);
    const onKeyDown = (event: KeyboardEvent) => {
      // A code viewer opened from this document lies above and takes the keys.
      if (isCodeViewerOpen()) return;
      // An image or diagram opened in the lightbox above the dialog keeps its keys.
      if (document.querySelector('.md-lightbox-overlay')) return;
      if (event.key === 'Escape') {
        // The dialog is on top: what lies beneath does not hear this Escape.
        event.preventDefault();
        event.stopPropagation();
        closeRef.current();
        return;
      }
      if (event.key !== 'Tab' || !dialogRef.current) return;
      event.preventDefault();
      nextFocusTarget(dialogRef.current, document.activeElement, event.shiftKey)?.focus();
    };
    // In the capture phase, ahead of the page's own listeners on the window.
    window.addEventListener('keydown', onKeyDown, true);
    return () => {
      window.clearTimeout(timer);
      window.removeEventListener('keydown', onKeyDown, true);
    };
  }, []);

  return (
    <div style={layerStyle}>
      <div style={backdropStyle} onClick={onClose} aria-hidden />
      <div
        ref={dialogRef}
        role="dialog"
        aria-modal="true"
        aria-label={`Document ${filePath}`}
        tabIndex={-1}
        style={dialogStyle}
      >
        <div style={headerStyle}>
          <span
            style={{
              flex: 1,
              minWidth: 0,
              fontFamily: 'var(--font-mono)',
              fontSize: 13,
              fontWeight: 600,
              color: 'var(--text-primary)',
              overflow: 'hidden',
              textOverflow: 'ellipsis',
              whiteSpace: 'nowrap',
            }}
          >
            {filePath}
          </span>
          <button
            type="button"
            aria-label="Close"
            onClick={onClose}
            style={{
              border: 'none',
              background: 'none',
              color: 'var(--text-muted)',
              fontSize: 22,
              lineHeight: 1,
              cursor: 'pointer',
            }}
          >
            ×
          </button>
        </div>
        <div style={bodyStyle}>
          {loading ? (
            <div style={{ display: 'flex', justifyContent: 'center', padding: 32 }}>
              <div
                className="spinner"
                role="status"
                aria-label="Loading"
                style={{ width: 28, height: 28, animationDuration: '0.75s' }}
              />
            </div>
          ) : error ? (
            <div
              role="alert"
              style={{
                padding: '12px 14px',
                borderRadius: 8,
                background: 'var(--status-fail-soft)',
                color: 'var(--status-fail)',
                fontSize: 13,
              }}
            >
              Error loading file: {error}
            </div>
          ) : (
            <MarkedDocument content={content}>
              <MarkdownView content={content} basePath={shownPath} onInternalLink={setShownPath} />
            </MarkedDocument>
          )}
        </div>
      </div>
    </div>
  );
}
