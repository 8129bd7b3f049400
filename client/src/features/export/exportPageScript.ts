// The exported page's two scripts as the text written into it.
import pageScriptSource from './pageScript.js?raw';

const SOURCE_LINES_SLOT = '/*@export-source-lines@*/[]';

// Inside a script element only "</" (as in "</script") can end it early; "<\/" reads the same to JS
// in the strings and patterns where it can stand.
function asScriptText(code: string): string {
  return code.replace(/<\//g, '<\\/').replace(/<!--/g, '<\\!--');
}

/** The page script with the document's source lines (JSON text from sourceLinesJson) written in. */
export function exportPageScript(sourceLinesJson: string): string {
  return asScriptText(pageScriptSource.replace(SOURCE_LINES_SLOT, () => sourceLinesJson));
}

/** Prints a print-mode page once it has loaded, in a browser tab. */
export const EXPORT_PRINT_TRIGGER = asScriptText(
  "window.addEventListener('load', function () { window.setTimeout(function () { window.focus(); window.print(); }, 80); });",
);
