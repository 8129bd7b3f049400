import type { CSSProperties, ReactNode, Ref } from 'react';
import type { MarkdownEditor as EditorState } from './useMarkdownEditor';
import { EditorToolbar } from './EditorToolbar';
import { SourcePane } from './SourcePane';

interface MarkdownEditorProps {
  editor: EditorState;
  path: string;
  /** The rendering of the editor text with its document map, shown in the rendered pane. */
  preview: ReactNode;
  /** The rendered pane's scrolling area: the page's scroll and rendered container meanwhile. */
  previewRef?: Ref<HTMLDivElement>;
}

const fullscreenStyle: CSSProperties = {
  position: 'fixed',
  inset: 0,
  zIndex: 1000,
  background: 'var(--bg-base)',
  padding: '20px 24px 24px',
  display: 'flex',
  flexDirection: 'column',
  gap: 14,
};

const previewPaneStyle: CSSProperties = {
  display: 'flex',
  flexDirection: 'column',
  minWidth: 0,
  // Bounded, so that its scrolling area is the one that scrolls.
  height: '72vh',
  borderRadius: 'var(--radius-sm)',
  border: '1px solid var(--border)',
  background: 'var(--editor-preview-bg)',
  overflow: 'hidden',
};

const previewHeaderStyle: CSSProperties = {
  display: 'flex',
  alignItems: 'baseline',
  gap: 10,
  padding: '10px 16px',
  borderBottom: '1px solid var(--border)',
  fontSize: 12,
  color: 'var(--text-muted)',
};

/** The editor below the page's banners: its toolbar strip and the source and rendered panes. */
export function MarkdownEditor({ editor, path, preview, previewRef }: MarkdownEditorProps) {
  const { editorMode: mode, editorFullscreen: fullscreen } = editor;
  const showSource = mode !== 'preview';
  const showPreview = mode !== 'source';
  // A pane needs a definite height to fill the window in full screen; otherwise it grows with the page.
  const fill = fullscreen;
  return (
    <section
      aria-label="Markdown editor"
      style={fullscreen ? fullscreenStyle : { display: 'flex', flexDirection: 'column', gap: 14 }}
    >
      <EditorToolbar
        mode={mode}
        fullscreen={fullscreen}
        lineCount={editor.lineCount}
        onModeChange={editor.setEditorMode}
        onToggleFullscreen={editor.toggleFullscreen}
      />
      <div
        className="markdown-editor-panes"
        style={{
          display: 'grid',
          gridTemplateColumns: mode === 'split' ? 'minmax(0, 1fr) minmax(0, 1fr)' : 'minmax(0, 1fr)',
          gap: 14,
          ...(fill ? { flex: 1, minHeight: 0 } : {}),
        }}
      >
        {showSource && (
          <SourcePane
            text={editor.editorText}
            lineCount={editor.lineCount}
            fill={fill}
            textareaRef={editor.textareaRef}
            onChange={editor.changeText}
          />
        )}
        {showPreview && (
          <div style={fill ? { ...previewPaneStyle, height: '100%', minHeight: 0 } : previewPaneStyle}>
            <div style={previewHeaderStyle}>
              <span style={{ fontWeight: 600, color: 'var(--text-secondary)' }}>Rendered note</span>
              <span
                style={{
                  fontFamily: 'var(--font-mono)',
                  overflow: 'hidden',
                  textOverflow: 'ellipsis',
                  whiteSpace: 'nowrap',
                }}
              >
                {path}
              </span>
            </div>
            <div
              ref={previewRef}
              className="markdown-editor-preview"
              style={{ flex: 1, minHeight: 0, overflow: 'auto', padding: '20px 24px' }}
            >
              {preview}
            </div>
          </div>
        )}
      </div>
    </section>
  );
}
