import lightbox from '../markdown/lightbox/lightbox.css?raw';
import markdownBlocks from '../markdown/markdownBlocks.css?raw';

// The exported page's one stylesheet; the variable block of the frozen theme opens it.

export function exportStylesheet(variableBlock: string, colorScheme: string): string {
  return `:root {
${variableBlock}
color-scheme: ${colorScheme};
}
*, *::before, *::after { box-sizing: border-box; }
html { background: var(--bg-base); }
body {
  margin: 0;
  background: var(--ambient-gradient);
  color: var(--text-secondary);
  font-family: var(--font-body);
  -webkit-print-color-adjust: exact;
  print-color-adjust: exact;
}
.export-shell { width: min(1280px, calc(100vw - 32px)); margin: 0 auto; padding: 32px 0 48px; }
.export-header {
  border-radius: 20px;
  border: 1px solid var(--border);
  background: var(--bg-surface);
  backdrop-filter: blur(8px);
  padding: 22px 24px;
  margin-bottom: 24px;
}
.export-kicker {
  margin: 0 0 6px;
  font: 600 11px var(--font-mono);
  text-transform: uppercase;
  letter-spacing: 0.12em;
  color: var(--accent);
}
.export-title {
  margin: 0;
  font-family: var(--font-display);
  font-size: clamp(2rem, 4vw, 3rem);
  font-weight: 700;
  line-height: 1.05;
  color: var(--text-primary);
}
.export-meta { margin-top: 10px; font: 12px var(--font-mono); color: var(--text-muted); }
.export-actions { display: flex; gap: 8px; margin-top: 14px; }
.export-action-button, .export-save-button, .export-search-button, .export-search-clear {
  border: 1px solid var(--border-strong);
  background: var(--bg-elevated);
  color: var(--text-primary);
  border-radius: 999px;
  padding: 7px 14px;
  font: 600 12px var(--font-body);
  cursor: pointer;
}
.export-print-note { margin: 10px 0 0; font-size: 12px; color: var(--text-muted); }
.export-layout {
  display: grid;
  grid-template-columns: minmax(260px, 320px) minmax(0, 1fr);
  gap: 24px;
  align-items: start;
}
.export-map {
  position: sticky;
  top: 24px;
  max-height: calc(100vh - 48px);
  display: flex;
  flex-direction: column;
  border-radius: 28px;
  border: 1px solid var(--border);
  background: var(--bg-surface);
  backdrop-filter: blur(12px);
  overflow: hidden;
}
.export-map-header { display: flex; align-items: center; justify-content: space-between; padding: 18px 20px 12px; }
.export-map-heading { display: flex; align-items: center; gap: 10px; }
.export-map-icon, .export-map-badge { color: var(--accent); font-size: 18px; }
.export-map-label { margin: 0; font-weight: 700; color: var(--text-primary); }
.export-map-count { margin: 0; font: 11px var(--font-mono); color: var(--text-muted); }
.export-map-body { overflow: auto; padding: 0 20px 20px; }
.export-map-link {
  display: block;
  width: 100%;
  text-align: left;
  border: none;
  background: none;
  padding: 4px 0;
  font-family: var(--font-display);
  font-size: 0.82rem;
  font-weight: 700;
  color: var(--accent);
  cursor: pointer;
  transition: transform 0.12s, color 0.12s;
}
.export-map-link:hover, .export-map-link.is-active { color: var(--text-primary); transform: translateX(2px); }
.export-map-node[data-heading-level="3"] > .export-map-link,
.export-map-node[data-heading-level="4"] > .export-map-link { font-size: 0.74rem; }
.export-map-children { margin-left: 14px; padding-left: 10px; border-left: 1px solid var(--border); }
.export-map-empty { font-size: 12px; color: var(--text-muted); }
.export-search-card, .export-save-card {
  margin-bottom: 16px;
  padding: 14px;
  border-radius: 18px;
  border: 1px solid var(--border);
  background: var(--bg-soft);
}
.export-search-label, .export-save-label { margin: 0 0 8px; font-weight: 700; color: var(--text-primary); font-size: 13px; }
.export-search-row {
  display: flex;
  align-items: center;
  gap: 8px;
  height: 56px;
  padding: 0 14px;
  border-radius: 16px;
  border: 1px solid var(--border-strong);
  background: var(--bg-elevated);
}
.export-search-input { flex: 1; min-width: 0; border: none; background: none; color: var(--text-primary); font: 14px var(--font-body); outline: none; }
.export-search-clear { padding: 2px 8px; }
.export-search-footer { display: flex; align-items: center; justify-content: space-between; gap: 8px; margin-top: 10px; }
.export-search-status { font-size: 12px; color: var(--text-muted); }
.export-search-actions { display: flex; gap: 6px; }
.export-search-button { width: 42px; height: 42px; padding: 0; }
.export-search-button:disabled { opacity: 0.4; cursor: default; }
.export-search-results { max-height: 340px; overflow: auto; margin-top: 10px; display: grid; gap: 6px; }
.export-search-result {
  display: block;
  width: 100%;
  text-align: left;
  padding: 8px 10px;
  border-radius: 12px;
  border: 1px solid var(--border);
  background: var(--bg-elevated);
  color: var(--text-secondary);
  cursor: pointer;
}
.export-search-result.is-active { border-color: var(--accent); background: color-mix(in srgb, var(--accent) 14%, transparent); }
.export-search-result-line { display: block; font: 11px var(--font-mono); color: var(--text-muted); }
.export-save-row { display: flex; align-items: center; gap: 10px; }
.export-save-status { font-size: 12px; color: var(--text-muted); }
.export-paper {
  padding: clamp(24px, 4vw, 40px);
  border-radius: 24px;
  border: 1px solid var(--border);
  background: var(--bg-surface);
  min-width: 0;
}
@media (max-width: 980px) {
  /* One column, and a plain block: the print engine keeps blocks whole only outside a grid. */
  .export-layout { grid-template-columns: minmax(0, 1fr); display: block; }
  .export-map { position: static; max-height: none; }
}
.markdown-body { font-size: 14px; line-height: 1.75; }
.markdown-body img { max-width: 100%; }
.markdown-body table { width: 100%; border-collapse: collapse; }
.markdown-body th, .markdown-body td { border: 1px solid var(--border); }
.markdown-body blockquote { border-left: 4px solid var(--border-strong); }
${markdownBlocks}
.markdown-body :not(pre) > code { background: rgba(148, 163, 184, 0.12); font-family: var(--font-mono); font-size: 0.92em; }
.markdown-body pre {
  background: var(--code-bg);
  color: var(--markdown-code);
  border-radius: 16px;
  white-space: pre-wrap;
  overflow-wrap: anywhere;
  -webkit-print-color-adjust: exact;
  print-color-adjust: exact;
}
.hljs-keyword, .hljs-selector-tag, .hljs-literal, .hljs-type { color: var(--hljs-keyword); }
.hljs-string, .hljs-attr, .hljs-template-variable { color: var(--hljs-string); }
.hljs-title, .hljs-section, .hljs-title.function_ { color: var(--hljs-title); }
.hljs-number, .hljs-symbol, .hljs-bullet { color: var(--hljs-number); }
.hljs-comment, .hljs-quote { color: var(--hljs-comment); font-style: italic; }
.markdown-body h1, .markdown-body h2, .markdown-body h3, .markdown-body h4 {
  font-family: var(--font-display);
  color: var(--text-primary);
  break-after: avoid;
  page-break-after: avoid;
}
.markdown-body table, .markdown-body blockquote, .markdown-body img, .markdown-body pre { break-inside: avoid; page-break-inside: avoid; }
.markdown-body input[type="text"], .markdown-body textarea {
  border: 1px solid var(--border-strong);
  background: var(--bg-elevated);
  color: var(--text-primary);
  border-radius: 8px;
  padding: 6px 8px;
  font: inherit;
}
mark[data-export-search-match="true"] { background: rgba(125, 211, 252, 0.24); color: inherit; }
mark[data-export-search-match="true"].is-active { background: rgba(125, 211, 252, 0.5); }
${lightbox}
/* The exported page's lightbox waits in the page, hidden; its buttons start bare, as the app's do. */
.md-lightbox-overlay[hidden] { display: none; }
:where(.md-lightbox-overlay) button { border: none; background: none; font: inherit; color: inherit; cursor: pointer; }
.flow-playbar {
  display: flex;
  align-items: center;
  gap: 6px;
  padding: 6px 12px;
  background: var(--bg-surface);
  border-top: 1px solid var(--border);
}
.flow-playbar-btn {
  border: 1px solid var(--border-strong);
  background: var(--bg-elevated);
  color: var(--text-primary);
  border-radius: 8px;
  padding: 3px 10px;
  cursor: pointer;
}
.flow-playbar-btn--primary { background: var(--accent); border-color: var(--accent); color: var(--bg-base); }
.flow-playbar-btn:disabled { opacity: 0.4; cursor: default; }
.flow-playbar-counter { margin-left: auto; font: 11px var(--font-mono); color: var(--text-muted); }
.flow-svg-node--active rect { stroke: var(--accent); fill: var(--bg-elevated); }
.flow-svg-node--done rect { stroke: var(--status-done, #22c55e); }
.flow-svg-edge--live { stroke: var(--accent); stroke-width: 2.2px; }
@page { size: auto; margin: 0; }
@media print {
  /* Paper colours whatever the theme: the document's own rules, two classes deep, read these. Code
     blocks keep theirs (--code-bg, --markdown-code, --hljs-*). */
  :root {
    --bg-base: #ffffff;
    --bg-surface: #ffffff;
    --bg-surface-strong: #ffffff;
    --bg-elevated: #f2f2f2;
    --bg-soft: #f5f5f5;
    --text-primary: #111111;
    --text-secondary: #1a1a1a;
    --text-muted: #555555;
    --border: #cccccc;
    --border-strong: #cccccc;
    --accent: #0b62c4;
    --markdown-link: #0b62c4;
    color-scheme: light;
  }
  .md-zoomable-hint, .md-lightbox-overlay, .md-lightbox-toolbar, .flow-playbar, button, .export-print-note, .export-map { display: none !important; }
  html, body { background: #ffffff !important; color: #1a1a1a; -webkit-print-color-adjust: economy; print-color-adjust: economy; }
  a { color: #0b62c4; }
  .export-shell { width: 100%; padding: 14mm; }
  /* One column, and a plain block: the print engine keeps blocks whole only outside a grid. */
  .export-layout { grid-template-columns: minmax(0, 1fr); display: block; }
  .export-header { border: none; border-bottom: 1px solid #d0d0d0; border-radius: 0; background: none; backdrop-filter: none; padding: 0 0 12px; margin-bottom: 18px; }
  .export-kicker, .export-meta { color: #555; }
  .export-title { color: #111; }
  .export-paper { border: none; background: none; padding: 0; border-radius: 0; }
  /* The renderer's heading classes colour them two classes deep. */
  .markdown-body h1, .markdown-body h2, .markdown-body h3, .markdown-body h4 { color: #111 !important; }
  .markdown-body th, .markdown-body .md-th { color: #111 !important; background: #f2f2f2 !important; }
  .markdown-body th, .markdown-body td { border-color: #cccccc !important; }
  .markdown-body blockquote, .markdown-body .md-blockquote { border-left-color: #cccccc; color: #555 !important; }
  .markdown-body :not(pre) > code, .markdown-body .md-code { color: #1a1a1a; background: #f0f0f0 !important; }
  .markdown-body pre { border: 1px solid #d0d0d0; box-shadow: none; }
  .markdown-body pre, .markdown-body pre *, .hljs, [class^="hljs-"] { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  /* A Mermaid diagram is drawn in the theme's colours: it keeps the code blocks' ground. */
  .markdown-body [data-mermaid-state="ready"] { background: var(--code-bg) !important; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  /* Both states of a task box print: the unchecked one is only its border otherwise. */
  .markdown-body input[type="checkbox"] { -webkit-appearance: none; appearance: none; display: inline-block; width: 0.9em; height: 0.9em; margin: 0 0.4em 0 0; border: 1.5px solid #333; border-radius: 2px; background: #ffffff; vertical-align: -0.1em; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  .markdown-body input[type="checkbox"]:checked { background: #333333; box-shadow: inset 0 0 0 2px #ffffff; }
  /* Nothing is cut across pages; a heading near the foot of a page goes over with what follows. A
     long table breaks between its rows: kept whole, it would leave the rest of a page blank. A
     scrolling box is printed as one piece, so the table's wrap does not scroll on paper. */
  .markdown-body table { break-inside: auto; page-break-inside: auto; }
  .export-paper .markdown-body .md-table-wrap { overflow: visible !important; }
  .markdown-body tr, .markdown-body td, .markdown-body th, .markdown-body figure, .markdown-body .md-code-block, .markdown-body svg, .md-zoomable,
  .markdown-body [data-mermaid-state], .markdown-body [data-drawio-state], .markdown-body [data-flow-state] { break-inside: avoid; page-break-inside: avoid; }
  /* Its own formatting context: the spacer's negative margin stays inside the heading. */
  .markdown-body h1, .markdown-body h2, .markdown-body h3, .markdown-body h4 { display: flow-root; break-inside: avoid; page-break-inside: avoid; }
  .markdown-body h1::after, .markdown-body h2::after, .markdown-body h3::after, .markdown-body h4::after {
    content: "";
    display: block;
    height: 120px;
    margin-bottom: -120px;
  }
}
`;
}
