import { Save, X } from 'lucide-react';
import type { MarkdownEditor } from './useMarkdownEditor';
import { commandShortcutLabel } from '../../shared/shortcuts';

/** "Cancel" and "Save" for the file header while editing. */
export function EditorActions({ editor }: { editor: MarkdownEditor }) {
  const { hasUnsavedChanges: unsaved, saving } = editor;
  const disabled = !unsaved || saving;
  return (
    <>
      <button type="button" className="docs-button" onClick={editor.cancel}>
        <X size={14} aria-hidden />
        Cancel
      </button>
      <button
        type="button"
        className="docs-button"
        disabled={disabled}
        style={{
          ...(unsaved
            ? {
                background: 'var(--status-done)',
                border: '1px solid var(--status-done)',
                color: 'var(--status-done-contrast)',
                fontWeight: 600,
              }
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
