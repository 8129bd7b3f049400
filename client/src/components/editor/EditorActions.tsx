import { Save, X } from 'lucide-react';
import type { CSSProperties } from 'react';
import type { MarkdownEditor } from '../../hooks/useMarkdownEditor';
import { commandShortcutLabel } from '../../lib/shortcuts';

const buttonStyle: CSSProperties = {
  display: 'inline-flex',
  alignItems: 'center',
  gap: 6,
  padding: '7px 12px',
  borderRadius: 'var(--radius-xs)',
  border: '1px solid var(--border)',
  background: 'var(--bg-soft)',
  color: 'var(--text-secondary)',
  fontSize: 12,
  fontWeight: 600,
  cursor: 'pointer',
};

/** "Cancel" and "Save" for the file header while editing. */
export function EditorActions({ editor }: { editor: MarkdownEditor }) {
  const { hasUnsavedChanges: unsaved, saving } = editor;
  const disabled = !unsaved || saving;
  return (
    <>
      <button type="button" style={buttonStyle} onClick={editor.cancel}>
        <X size={14} aria-hidden />
        Cancel
      </button>
      <button
        type="button"
        disabled={disabled}
        style={{
          ...buttonStyle,
          ...(unsaved
            ? { background: 'var(--status-done)', border: '1px solid var(--status-done)', color: '#fff' }
            : {}),
          ...(disabled ? { opacity: 0.6, cursor: 'default' } : {}),
        }}
        onClick={() => void editor.save()}
      >
        <Save size={14} aria-hidden />
        {saving ? 'Saving...' : `Save ${commandShortcutLabel('S')}`}
      </button>
    </>
  );
}
