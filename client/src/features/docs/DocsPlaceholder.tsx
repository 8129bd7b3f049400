import { FileText } from 'lucide-react';
import { shortcutLabel } from './shortcutLabel';

/** The main column before a document is chosen. */
export function DocsPlaceholder() {
  return (
    <div className="docs-placeholder">
      <FileText size={40} aria-hidden />
      <h2>Select a file from the tree</h2>
      <p>Choose a markdown document on the left or press {shortcutLabel()} to jump straight to it.</p>
    </div>
  );
}
