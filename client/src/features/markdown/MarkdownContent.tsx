import { useCallback, useEffect, useLayoutEffect, useMemo, useState } from 'react';
import { NO_CODE_REFS, type CodeRefMap } from '../codeviewer/useCodeRefs';
import { useLatest } from '../../shared/useLatest';
import { useLazyModule } from '../../shared/useLazyModule';
import { useMarkdownChunks } from './chunks/useMarkdownChunks';
import { useRehypeHighlight } from './code/useRehypeHighlight';
import { runInSlices, WHOLE_AT_ONCE_CHARS } from '../../shared/backgroundSlices';
import type { CodeTarget } from '../codeviewer/codeViewer';
import type { DiagramRendering } from './diagrams/diagramRendering';
import { maskFrontMatter, parseFrontMatter } from './frontMatter';
import { headingScan } from './headings/headings';
import { markdownPipeline } from './markdownPipeline';
import { preprocessMarkdown } from './markdownPreprocess';
import { startTree } from './chunks/startTree';
import { buildMarkdownComponents } from './buildMarkdownComponents';
import { FrontMatterTable } from './FrontMatterTable';
import { MarkdownChunks } from './chunks/MarkdownChunks';
import { MarkdownRenderContext, type MarkdownRenderState } from './MarkdownRenderContext';
import type { HastElement } from './markdownText';
import { markdownRehypePlugins } from './renderedMarkdown';

export interface MarkdownContentProps {
  activeProjectId: string | null;
  basePath: string;
  codeRefs?: CodeRefMap;
  content: string;
  drawioRenderings?: readonly DiagramRendering[];
  flowRenderings?: readonly DiagramRendering[];
  includeCodeCopyButton?: boolean;
  mermaidRenderings?: readonly DiagramRendering[];
  onInternalLink?: (path: string) => void;
  onOpenProjectFile?: (path: string) => void;
  onOpenCodeFile?: (target: CodeTarget) => void;
  /** Called with the content once all of it is in the page (a long one renders in pieces). */
  onRendered?: (content: string) => void;
  /** Called with the content once its first screen is in the page: it may wait for the pipeline. */
  onShown?: (content: string) => void;
  projectRoot?: string | null;
  staticMode?: boolean;
  theme?: string;
}

const NO_RENDERINGS: readonly DiagramRendering[] = [];

// Whether every heading of the text is found: a long text's are found in slices after the chunks
// are cut (the map's own scan of the same text then has nothing left to do).
function useHeadingsFound(content: string, whole: boolean): boolean {
  const atOnce = whole || content.length <= WHOLE_AT_ONCE_CHARS;
  const [found, setFound] = useState<string | null>(null);
  useEffect(() => {
    if (atOnce) return undefined;
    const scan = headingScan(content);
    return runInSlices(
      (deadline) => scan.scanTo(Infinity, deadline),
      () => setFound(content),
      'render',
    );
  }, [atOnce, content]);
  return atOnce || found === content;
}

export function MarkdownContent({
  activeProjectId,
  basePath,
  codeRefs = NO_CODE_REFS,
  content,
  drawioRenderings = NO_RENDERINGS,
  flowRenderings = NO_RENDERINGS,
  includeCodeCopyButton = true,
  mermaidRenderings = NO_RENDERINGS,
  onInternalLink,
  onOpenProjectFile,
  onOpenCodeFile,
  onRendered,
  onShown,
  projectRoot,
  staticMode = false,
  theme = 'dark',
}: MarkdownContentProps) {
  // Front matter is a table above the text; its lines stay, emptied, so that lines keep their numbers.
  const frontMatter = useMemo(() => parseFrontMatter(content), [content]);
  const body = useMemo(() => maskFrontMatter(content, frontMatter), [content, frontMatter]);
  const highlight = useRehypeHighlight(body);
  // The same ids as the document map, looked up by the heading's source line: the headings are
  // found only as far as the chunks rendered so far reach.
  const headingIdsByLine = useMemo(() => {
    const scan = headingScan(content);
    return { get: (line: number) => scan.idAt(line), found: () => scan.headings, all: () => scan.all() };
  }, [content]);
  // Each chunk runs the source rewrites and the Markdown pipeline only when its text or the
  // highlighter changes; the rewrites never reach across the blank lines between chunks.
  const { chunks, done: allChunks } = useMarkdownChunks(body, staticMode, basePath);
  // Until the pipeline's chunk is in, only a text whose tree the last start kept renders; the
  // chunk then waits until the page has drawn it.
  const fromStart = useMemo(
    () =>
      markdownPipeline.loaded() === null &&
      allChunks &&
      chunks.length === 1 &&
      startTree(preprocessMarkdown(chunks[0].text)) !== null,
    [chunks, allChunks],
  );
  const pipeline = useLazyModule(markdownPipeline, true, fromStart);
  const rehypePlugins = pipeline ? markdownRehypePlugins(pipeline, highlight) : null;
  const headingsFound = useHeadingsFound(content, staticMode);
  // Ids of headings the map does not know last as long as the text: a chunk drawn again, a new
  // theme or code references found later leave them as they were.
  const fallback = useMemo(
    () => ({ ids: new Map<HastElement | string, string>(), counts: new Map<string, number>() }),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- a new text starts with no such ids
    [content],
  );

  // Handlers that change identity do not renew the context (and with it every link); the links
  // call the latest ones.
  const handlers = useLatest({ onInternalLink, onOpenProjectFile, onOpenCodeFile, onRendered, onShown });
  const showing = rehypePlugins !== null || fromStart;
  // Before the page draws, so that what waits for the document shown counts from this frame.
  useLayoutEffect(() => {
    if (showing) handlers.current.onShown?.(content);
  }, [handlers, showing, content]);
  const complete = useCallback(() => handlers.current.onRendered?.(content), [handlers, content]);
  const internalLink = useCallback((path: string) => handlers.current.onInternalLink?.(path), [handlers]);
  const openProjectFile = useCallback((path: string) => handlers.current.onOpenProjectFile?.(path), [handlers]);
  const openCodeFile = useCallback((target: CodeTarget) => handlers.current.onOpenCodeFile?.(target), [handlers]);
  const hasInternalLink = onInternalLink !== undefined;
  const hasOpenProjectFile = onOpenProjectFile !== undefined;
  // The export renders statically: no code links there.
  const hasOpenCodeFile = onOpenCodeFile !== undefined && !staticMode;

  const render = useMemo<MarkdownRenderState>(
    () => ({
      activeProjectId,
      basePath,
      projectRoot,
      staticMode,
      onInternalLink: hasInternalLink ? internalLink : undefined,
      onOpenProjectFile: hasOpenProjectFile ? openProjectFile : undefined,
      onOpenCodeFile: hasOpenCodeFile ? openCodeFile : undefined,
      codeRefs,
      includeCodeCopyButton,
      theme,
      headingIdsByLine,
      fallbackIds: fallback.ids,
      slugCounts: fallback.counts,
      diagramRenderings: { mermaid: mermaidRenderings, flow: flowRenderings, drawio: drawioRenderings },
      diagramIndexes: new Map(),
      diagramCounts: { mermaid: 0, flow: 0, drawio: 0 },
    }),
    [
      activeProjectId,
      basePath,
      projectRoot,
      staticMode,
      hasInternalLink,
      internalLink,
      hasOpenProjectFile,
      openProjectFile,
      hasOpenCodeFile,
      openCodeFile,
      codeRefs,
      includeCodeCopyButton,
      theme,
      headingIdsByLine,
      mermaidRenderings,
      flowRenderings,
      drawioRenderings,
      fallback,
    ],
  );

  if (!rehypePlugins && !fromStart) return null;
  return (
    <MarkdownRenderContext.Provider value={render}>
      {frontMatter && <FrontMatterTable entries={frontMatter.entries} />}
      <MarkdownChunks
        chunks={chunks}
        plugins={rehypePlugins}
        components={buildMarkdownComponents()}
        documentKey={basePath}
        whole={staticMode}
        onComplete={allChunks ? complete : undefined}
        headingsFound={headingsFound}
        firstOfMore={!allChunks}
      />
    </MarkdownRenderContext.Provider>
  );
}
