import { renderToStaticMarkup } from 'react-dom/server';
import { MarkdownContent } from '../markdown/MarkdownContent';
import { loadRehypeHighlight } from '../markdown/code/highlighter';
import { markdownPipeline } from '../markdown/markdownPipeline';
import { renderDrawioForExport, renderFlowsForExport, renderMermaidForExport } from './exportDiagrams';
import { inlineImages } from './inlineImages';

interface StaticMarkdownOptions {
  activeProjectId?: string | null;
  content?: string | null;
  filePath?: string;
  projectRoot?: string | null;
  theme?: string;
}

/** The document's body markup for the exported page: diagrams pre-rendered, images inlined. */
export async function renderStaticMarkdown({
  activeProjectId = null,
  content,
  filePath = '',
  projectRoot = null,
  theme = 'dark',
}: StaticMarkdownOptions): Promise<string> {
  if (!content || content.trim() === '') return '';
  // One pass of static rendering: the pipeline and the highlighter have to be there before it
  // (plain code without the highlighter).
  await markdownPipeline.load();
  await loadRehypeHighlight().catch(() => undefined);
  const mermaidRenderings = await renderMermaidForExport({ content, theme });
  const drawioRenderings = await renderDrawioForExport({ content });
  const flowRenderings = renderFlowsForExport({ content });
  const markup = renderToStaticMarkup(
    <MarkdownContent
      activeProjectId={activeProjectId}
      basePath={filePath}
      content={content}
      mermaidRenderings={mermaidRenderings}
      drawioRenderings={drawioRenderings}
      flowRenderings={flowRenderings}
      includeCodeCopyButton={false}
      projectRoot={projectRoot}
      staticMode
      theme={theme}
    />,
  );
  return inlineImages(markup);
}
