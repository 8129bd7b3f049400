// The exported page around the rendered document: head, header, document map with its find
// box, the paper, and the page's own lightbox.
import { escapeHtml, escapeHtmlAttribute } from './exportMarkup';
import { exportStylesheet } from './exportStylesheet';

export type ExportMode = 'download' | 'print';

export interface ExportPageParts {
  title: string;
  kicker: string;
  exportedAt: string;
  filePath: string;
  colorScheme: string;
  variableBlock: string;
  headingCount: number;
  documentMap: string;
  body: string;
  /** The script elements' contents, in order (page script, then the print trigger). */
  scripts: string[];
  /** The page's content security policy, allowing exactly those scripts. */
  policy: string;
  mode: ExportMode;
  nativePrint: boolean;
}

function shownTime(exportedAt: string): string {
  const time = new Date(exportedAt);
  return Number.isNaN(time.getTime()) ? exportedAt : time.toLocaleString('en-US');
}

const SEARCH_CARD = `<section class="export-search-card" aria-label="Find in document">
<p class="export-search-label">Find in document</p>
<label class="export-search-row"><span class="export-search-icon" aria-hidden="true">⌕</span><input class="export-search-input" type="search" placeholder="Keyword or phrase" data-export-search-input="true"><button class="export-search-clear" type="button" data-export-search-clear="true" aria-label="Clear search">×</button></label>
<div class="export-search-footer"><div class="export-search-status" data-export-search-status="true">Type to highlight matches in this file.</div><div class="export-search-actions"><button class="export-search-button" type="button" data-export-search-prev="true" aria-label="Previous match" disabled>↑</button><button class="export-search-button" type="button" data-export-search-next="true" aria-label="Next match" disabled>↓</button></div></div>
<div class="export-search-results" data-export-search-results="true" hidden></div>
</section>`;

const SAVE_CARD = `<section class="export-save-card" aria-label="Save state">
<p class="export-save-label">Save state</p>
<div class="export-save-row"><button class="export-save-button" type="button" data-export-save-state="true">Download with current state</button><span class="export-save-status" data-export-save-status="true"></span></div>
</section>`;

const PRINT_ACTIONS = `<div class="export-actions"><button class="export-action-button" type="button" data-export-print="true">Print document</button><button class="export-action-button" type="button" data-export-close="true">Close tab</button></div>
<p class="export-print-note">This export opens without the dashboard shell so browser Print or Save as PDF captures only the document.</p>`;

const LIGHTBOX = `<div class="md-lightbox-overlay" data-lightbox-overlay="true" role="dialog" aria-modal="true" hidden><div class="md-lightbox-toolbar"><button class="md-lightbox-zoom-btn" type="button" data-lightbox-zoom-out="true" aria-label="Zoom out">−</button><span class="md-lightbox-zoom-level" data-lightbox-zoom-level="true">100%</span><button class="md-lightbox-zoom-btn" type="button" data-lightbox-zoom-in="true" aria-label="Zoom in">+</button></div><button class="md-lightbox-close" type="button" data-lightbox-close="true" aria-label="Close">×</button><div class="md-lightbox-content" data-lightbox-content="true"><div class="md-lightbox-zoom-wrap" data-lightbox-zoom-wrap="true"></div></div></div>`;

export function layoutExportPage(parts: ExportPageParts): string {
  const printButtons = parts.mode === 'print' && !parts.nativePrint;
  const scripts = parts.scripts.map((script) => `<script>${script}</script>`).join('\n');
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="${escapeHtmlAttribute(parts.policy)}">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escapeHtml(parts.title)}</title>
<meta name="generator" content="VORLIN markdown export">
<meta name="x-export-source-path" content="${escapeHtmlAttribute(parts.filePath)}">
<meta name="x-exported-at" content="${escapeHtmlAttribute(parts.exportedAt)}">
<style>${exportStylesheet(parts.variableBlock, parts.colorScheme)}</style>
${scripts}
</head>
<body>
<main class="export-shell" data-export-document-root="true">
<header class="export-header">
<p class="export-kicker">${escapeHtml(parts.kicker)}</p>
<h1 class="export-title">${escapeHtml(parts.title)}</h1>
<div class="export-meta"><span>Exported: ${escapeHtml(shownTime(parts.exportedAt))}</span></div>
${printButtons ? PRINT_ACTIONS : ''}
</header>
<section class="export-layout">
<aside class="export-map" aria-label="Document map">
<div class="export-map-header"><div class="export-map-heading"><div class="export-map-icon">≣</div><div><p class="export-map-label">Document map</p><p class="export-map-count">${parts.headingCount} headings</p></div></div><div class="export-map-badge" aria-hidden="true">↗</div></div>
<div class="export-map-body">
${SEARCH_CARD}
${parts.mode === 'download' ? SAVE_CARD : ''}
<div class="export-map-tree">${parts.documentMap}</div>
</div>
</aside>
<article class="export-paper"><div class="markdown-body">${parts.body}</div></article>
</section>
</main>
${LIGHTBOX}
</body>
</html>
`;
}
