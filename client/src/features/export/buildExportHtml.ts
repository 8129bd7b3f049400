import { maskFrontMatter } from '../markdown/frontMatter';
import { buildHeadingTree } from '../markdown/headings/headingMap';
import { extractHeadings } from '../markdown/headings/headings';
import { layoutExportPage, type ExportMode } from './exportPage';
import { normalizeExportTheme, type ExportTheme } from './exportTheme';
import { renderDocumentMapHtml } from './exportMarkup';
import { renderStaticMarkdown } from './renderStaticMarkdown';
import { EXPORT_PRINT_TRIGGER, exportPageScript } from './exportPageScript';
import { exportPagePolicy, scriptHashSource } from './exportPolicy';

export interface ExportOptions {
  activeProjectId?: string | null;
  content?: string | null;
  exportTheme?: Partial<ExportTheme>;
  filePath?: string;
  projectRoot?: string | null;
  title?: string;
  bodyHtml?: string | null;
  exportedAt?: string;
  mode?: ExportMode;
  theme?: string;
  nativePrint?: boolean;
  /** The page's own script, given its source lines as JSON text; the exported page's script by default. */
  pageScript?: (sourceLinesJson: string) => string;
  printTrigger?: string;
}

/** The document's source lines as JSON that no text of the document can end a script element with. */
export function sourceLinesJson(content: string | null | undefined): string {
  // The page's find searches the text, not the front matter (shown as a table of metadata).
  const lines = maskFrontMatter(content ?? '')
    .split('\n')
    .map((line) => line.replace(/\r$/, ''));
  return JSON.stringify(lines).replace(/</g, '\\u003c');
}

/** One self-contained HTML page of the document. */
export async function buildExportHtml(options: ExportOptions): Promise<string> {
  const mode = options.mode ?? 'download';
  const nativePrint = options.nativePrint ?? false;
  const headings = extractHeadings(options.content ?? '');
  const body =
    options.bodyHtml ??
    (await renderStaticMarkdown({
      activeProjectId: options.activeProjectId,
      content: options.content,
      filePath: options.filePath,
      projectRoot: options.projectRoot,
      theme: options.theme,
    }));
  const theme = normalizeExportTheme(options.exportTheme);
  const variableBlock = Object.entries(theme.variables)
    .map(([name, value]) => `${name}: ${value};`)
    .join('\n');
  const scripts = [(options.pageScript ?? exportPageScript)(sourceLinesJson(options.content))];
  if (mode === 'print' && !nativePrint) scripts.push(options.printTrigger ?? EXPORT_PRINT_TRIGGER);
  const policy = exportPagePolicy(await Promise.all(scripts.map(scriptHashSource)));
  return layoutExportPage({
    title: options.title || options.filePath || 'Markdown export',
    kicker: mode === 'print' ? 'Print-ready export' : 'Standalone HTML export',
    exportedAt: options.exportedAt ?? new Date().toISOString(),
    filePath: options.filePath ?? '',
    colorScheme: theme.colorScheme,
    variableBlock,
    headingCount: headings.length,
    documentMap: renderDocumentMapHtml(buildHeadingTree(headings)),
    body,
    scripts,
    policy,
    mode,
    nativePrint,
  });
}
