import { ExternalLink, FileText, FolderOpen, Maximize2, Minimize2, PencilLine } from 'lucide-react';
import type { ReactNode } from 'react';
import { formatFileDate, formatFileSize, revealLabel } from '../../shared/documents/docsPage';
import type { FileDetails } from './useLoadedDocument';

interface FileHeaderProps {
  path: string;
  details: FileDetails | null;
  unsaved: boolean;
  desktop: boolean;
  readingFullscreen: boolean;
  /** While editing, Cancel and Save take the place of the view's buttons. */
  editorActions?: ReactNode;
  onEdit?: () => void;
  /** The export buttons, shown before the fullscreen toggle while the editor is closed. */
  exportActions?: ReactNode;
  /** Placed at the start when the top bar has no slot for it. */
  toolbar?: ReactNode;
  onOpen: () => void;
  onReveal: () => void;
  onToggleReadingFullscreen: () => void;
}

export function FileHeader({
  path,
  details,
  unsaved,
  desktop,
  readingFullscreen,
  editorActions,
  onEdit,
  exportActions,
  toolbar,
  onOpen,
  onReveal,
  onToggleReadingFullscreen,
}: FileHeaderProps) {
  const reveal = revealLabel();
  const date = formatFileDate(details?.lastModified);
  const size = formatFileSize(details?.size);
  const fullscreenLabel = readingFullscreen ? 'Exit Fullscreen' : 'Fullscreen';
  const FullscreenIcon = readingFullscreen ? Minimize2 : Maximize2;
  return (
    <header className="markdown-file-header">
      <div className="markdown-file-header-path">
        {toolbar}
        <FileText size={16} aria-hidden />
        <span className="markdown-file-path" title={path}>
          {path}
        </span>
        {unsaved && <span className="docs-badge">Unsaved</span>}
      </div>
      <div className="markdown-file-header-actions">
        {date && <span className="markdown-file-meta">{date}</span>}
        {size && <span className="markdown-file-meta">{size}</span>}
        {desktop && (
          <>
            <button type="button" className="docs-button" title="Open in the default markdown editor" onClick={onOpen}>
              <ExternalLink size={14} aria-hidden />
              Open in Editor
            </button>
            <button type="button" className="docs-button" title={reveal} onClick={onReveal}>
              <FolderOpen size={14} aria-hidden />
              {reveal}
            </button>
          </>
        )}
        {editorActions ?? (
          <>
            {exportActions}
            <button
              type="button"
              className="docs-button"
              title={readingFullscreen ? 'Exit fullscreen (Esc)' : 'Fullscreen reading mode'}
              onClick={onToggleReadingFullscreen}
            >
              <FullscreenIcon size={14} aria-hidden />
              {fullscreenLabel}
            </button>
            {onEdit && (
              <button type="button" className="docs-button" onClick={onEdit}>
                <PencilLine size={14} aria-hidden />
                Edit Markdown
              </button>
            )}
          </>
        )}
      </div>
    </header>
  );
}
