import type { CSSProperties } from 'react';

export function toolButtonStyle(pressed = false): CSSProperties {
  return {
    display: 'inline-flex',
    alignItems: 'center',
    gap: 4,
    height: 26,
    minWidth: 26,
    justifyContent: 'center',
    padding: '0 6px',
    borderRadius: 6,
    border: `1px solid ${pressed ? 'var(--accent)' : 'var(--border)'}`,
    background: pressed ? 'var(--accent-soft)' : 'transparent',
    color: pressed ? 'var(--accent)' : 'var(--text-secondary)',
    fontSize: 12,
    cursor: 'pointer',
    flex: 'none',
  };
}

export const TOOL_INPUT_STYLE: CSSProperties = {
  height: 28,
  boxSizing: 'border-box',
  padding: '0 8px',
  borderRadius: 6,
  border: '1px solid var(--border-strong)',
  background: 'var(--bg-input)',
  color: 'var(--text-primary)',
  fontSize: 12.5,
  outline: 'none',
};
