import { useCallback, useMemo } from 'react';
import { NO_CODE_REFS, type CodeRefMap } from '../../hooks/useCodeRefs';
import { useLatest } from '../../hooks/useLatest';
import { useRehypeHighlight } from '../../hooks/useRehypeHighlight';
import type { CodeTarget } from '../../lib/codeViewer';
import { extractHeadings } from '../../lib/headings';
import { preprocessMarkdown } from '../../lib/markdownPreprocess';
import { buildMarkdownComponents } from './buildMarkdownComponents';
import { MarkdownRenderContext, type MarkdownRenderState } from './MarkdownRenderContext';
import { markdownRehypePlugins, renderedMarkdown } from './renderedMarkdown';

export { markdownRehypePlugins, REMARK_PLUGINS } from './renderedMarkdown';

export interface MarkdownContentProps {
  activeProjectId: string | null;
  basePath: string;
  codeRefs?: CodeRefMap;
  content: string;
  includeCodeCopyButton?: boolean;
  onInternalLink?: (path: string) => void;
  onOpenProjectFile?: (path: string) => void;
  onOpenCodeFile?: (target: CodeTarget) => void;
  projectRoot?: string | null;
  staticMode?: boolean;
  theme?: string;
}

export function MarkdownContent({
  activeProjectId,
  basePath,
  codeRefs = NO_CODE_REFS,
  content,
  includeCodeCopyButton = true,
  onInternalLink,
  onOpenProjectFile,
  onOpenCodeFile,
  projectRoot,
  staticMode = false,
}: MarkdownContentProps) {
  const highlight = useRehypeHighlight();
  const rehypePlugins = markdownRehypePlugins(highlight);
  const source = useMemo(() => preprocessMarkdown(content), [content]);
  // The same ids as the document map, looked up by the heading's source line.
  const headingIdsByLine = useMemo(
    () => new Map(extractHeadings(content).map((heading) => [heading.line, heading.id])),
    [content],
  );
  // The whole Markdown pipeline runs only when the text or the highlighter changes.
  const rendered = useMemo(
    () => renderedMarkdown(source, rehypePlugins, buildMarkdownComponents()),
    [source, rehypePlugins],
  );

  // Handlers that change identity do not renew the context (and with it every link); the links
  // call the latest ones.
  const handlers = useLatest({ onInternalLink, onOpenProjectFile, onOpenCodeFile });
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
      headingIdsByLine,
      fallbackIds: new Map(),
      slugCounts: new Map(),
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
      headingIdsByLine,
      // A new tree starts with fresh fallback ids.
      rendered,
    ],
  );

  return <MarkdownRenderContext.Provider value={render}>{rendered}</MarkdownRenderContext.Provider>;
}
