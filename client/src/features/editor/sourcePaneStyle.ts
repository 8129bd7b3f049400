import type { CSSProperties } from 'react';

export interface SourcePaneProps {
  text: string;
  lineCount: number;
  fill: boolean;
  textareaRef: React.RefObject<HTMLTextAreaElement>;
  onChange: (text: string) => void;
}

// The text's line height in pixels (13 px at 1.7); the 12 px gutter numbers use the same pixel
// height, or they would drift away from their lines.
export const LINE_HEIGHT_PX = 22.1;
const LINE_HEIGHT = `${LINE_HEIGHT_PX}px`;

export const paneStyle: CSSProperties = {
  display: 'flex',
  minHeight: '72vh',
  borderRadius: 'var(--radius-sm)',
  border: '1px solid var(--border)',
  background: 'var(--editor-shell-bg)',
  overflow: 'hidden',
};

export const gutterStyle: CSSProperties = {
  flex: '0 0 56px',
  width: 56,
  overflow: 'hidden',
  padding: '18px 10px 18px 0',
  boxSizing: 'border-box',
  background: 'var(--editor-gutter-bg)',
  color: 'var(--editor-gutter-text)',
  borderRight: '1px solid var(--border)',
  fontFamily: 'var(--font-mono)',
  fontSize: 12,
  lineHeight: LINE_HEIGHT,
  textAlign: 'right',
  userSelect: 'none',
  whiteSpace: 'pre',
};

export const textareaStyle: CSSProperties = {
  flex: 1,
  minWidth: 0,
  margin: 0,
  border: 'none',
  outline: 'none',
  resize: 'none',
  padding: '18px 20px',
  background: 'transparent',
  color: 'var(--text-primary)',
  caretColor: 'var(--accent)',
  fontFamily: 'var(--font-mono)',
  // The source shows the characters typed: the monospace face would join "<!--" or "->".
  fontVariantLigatures: 'none',
  fontFeatureSettings: '"liga" 0, "clig" 0, "calt" 0',
  fontSize: 13,
  lineHeight: LINE_HEIGHT,
  tabSize: 2,
  whiteSpace: 'pre',
  overflow: 'auto',
};

/** What both source panes' text areas share. */
export const SOURCE_TEXTAREA_PROPS = { 'aria-label': 'Markdown source', spellCheck: false, wrap: 'off' } as const;
