import { useEffect, useState } from 'react';
import { WINDOWED_SOURCE_CHARS } from './sourceWindow';

// Rendering a very long text again (cutting it into chunks, its headings and code references)
// costs a good part of a second: its preview waits until the typing pauses.
export const LONG_TEXT_PREVIEW_PAUSE_MS = 700;

/**
 * The text for the editor's rendered pane: the editor text, or for a very long one the text of
 * the typing's last pause. Entering the editor shows its text at once.
 */
export function useEditorPreviewText(editorText: string, editing: boolean): string {
  const long = editing && editorText.length > WINDOWED_SOURCE_CHARS;
  const [paused, setPaused] = useState({ text: editorText, editing, long });
  let shown = long ? paused.text : editorText;
  if (paused.editing !== editing || paused.long !== long) {
    shown = editorText;
    setPaused({ text: editorText, editing, long });
  }
  useEffect(() => {
    if (shown === editorText) return undefined;
    const timer = window.setTimeout(() => setPaused({ text: editorText, editing, long }), LONG_TEXT_PREVIEW_PAUSE_MS);
    return () => window.clearTimeout(timer);
  }, [shown, editorText, editing, long]);
  return shown;
}
