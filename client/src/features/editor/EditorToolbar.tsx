import { Eye, Maximize2, Minimize2 } from 'lucide-react';
import type { CSSProperties } from 'react';
import { EDITOR_MODES, type EditorMode } from './useMarkdownEditor';
import { commandShortcutLabel } from '../../shared/shortcuts';

interface EditorToolbarProps {
  mode: EditorMode;
  fullscreen: boolean;
  lineCount: number;
  onModeChange: (mode: EditorMode) => void;
  onToggleFullscreen: () => void;
}

const stripStyle: CSSProperties = {
  display: 'flex',
  alignItems: 'center',
  gap: 12,
  flexWrap: 'wrap',
  padding: '10px 14px',
  borderRadius: 'var(--radius-sm)',
  border: '1px solid var(--border)',
  background: 'var(--panel-gradient)',
  color: 'var(--text-secondary)',
  fontSize: 13,
};

function pillStyle(active: boolean): CSSProperties {
  return {
    padding: '5px 12px',
    borderRadius: 'var(--radius-pill)',
    border: `1px solid ${active ? 'var(--accent)' : 'var(--border)'}`,
    background: active ? 'var(--accent-soft)' : 'transparent',
    color: active ? 'var(--accent)' : 'var(--text-secondary)',
    fontWeight: active ? 600 : 500,
    fontSize: 12,
    cursor: 'pointer',
  };
}

const hintStyle: CSSProperties = { color: 'var(--text-muted)', fontSize: 12, whiteSpace: 'nowrap' };

export function EditorToolbar({ mode, fullscreen, lineCount, onModeChange, onToggleFullscreen }: EditorToolbarProps) {
  return (
    <div style={stripStyle}>
      <span
        style={{ display: 'inline-flex', alignItems: 'center', gap: 8, color: 'var(--text-primary)', fontWeight: 600 }}
      >
        <Eye size={16} aria-hidden />
        Markdown editor
      </span>
      <div role="group" aria-label="Editor mode" style={{ display: 'flex', gap: 6 }}>
        {EDITOR_MODES.map(({ mode: value, label }) => (
          <button
            key={value}
            type="button"
            aria-pressed={mode === value}
            style={pillStyle(mode === value)}
            onClick={() => onModeChange(value)}
          >
            {label}
          </button>
        ))}
      </div>
      <div style={{ marginLeft: 'auto', display: 'flex', alignItems: 'center', gap: 14 }}>
        <button
          type="button"
          style={{ ...pillStyle(fullscreen), display: 'inline-flex', alignItems: 'center', gap: 6 }}
          onClick={onToggleFullscreen}
        >
          {fullscreen ? <Minimize2 size={13} aria-hidden /> : <Maximize2 size={13} aria-hidden />}
          {fullscreen ? 'Exit Full Screen' : 'Full Screen'}
        </button>
        <span style={hintStyle}>{lineCount} lines</span>
        <span style={hintStyle}>{commandShortcutLabel('S')} to save</span>
      </div>
    </div>
  );
}
