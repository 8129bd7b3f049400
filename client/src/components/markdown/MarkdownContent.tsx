import { useCallback, useMemo } from 'react';
import { useLatest } from '../../hooks/useLatest';
import { useRehypeHighlight } from '../../hooks/useRehypeHighlight';
import { extractHeadings } from '../../lib/headings';
import { splitMarkdownChunks } from '../../lib/markdownChunks';
import { buildMarkdownComponents } from './buildMarkdownComponents';
import { MarkdownChunks } from './MarkdownChunks';
import { MarkdownRenderContext, type MarkdownRenderState } from './MarkdownRenderContext';
import { markdownRehypePlugins } from './renderedMarkdown';

export { markdownRehypePlugins, REMARK_PLUGINS } from './renderedMarkdown';

export interface MarkdownContentProps {
  activeProjectId: string | null;
  basePath: string;
  content: string;
  includeCodeCopyButton?: boolean;
  onInternalLink?: (path: string) => void;
  onOpenProjectFile?: (path: string) => void;
  /** Called with the content once all of it is in the page (a long one renders in pieces). */
  onRendered?: (content: string) => void;
  projectRoot?: string | null;
  staticMode?: boolean;
  theme?: string;
}

export function MarkdownContent({
  activeProjectId,
  basePath,
  content,
  includeCodeCopyButton = true,
  onInternalLink,
  onOpenProjectFile,
  onRendered,
  projectRoot,
  staticMode = false,
}: MarkdownContentProps) {
  const highlight = useRehypeHighlight();
  const rehypePlugins = markdownRehypePlugins(highlight);
  // The same ids as the document map, looked up by the heading's source line.
  const headingIdsByLine = useMemo(
    () => new Map(extractHeadings(content).map((heading) => [heading.line, heading.id])),
    [content],
  );
  // Each chunk runs the source rewrites and the Markdown pipeline only when its text or the
  // highlighter changes; the rewrites never reach across the blank lines between chunks.
  const chunks = useMemo(() => splitMarkdownChunks(content), [content]);

  // Handlers that change identity do not renew the context (and with it every link); the links
  // call the latest ones.
  const handlers = useLatest({ onInternalLink, onOpenProjectFile, onRendered });
  const complete = useCallback(() => handlers.current.onRendered?.(content), [handlers, content]);
  const internalLink = useCallback((path: string) => handlers.current.onInternalLink?.(path), [handlers]);
  const openProjectFile = useCallback((path: string) => handlers.current.onOpenProjectFile?.(path), [handlers]);
  const hasInternalLink = onInternalLink !== undefined;
  const hasOpenProjectFile = onOpenProjectFile !== undefined;

  const render = useMemo<MarkdownRenderState>(
    () => ({
      activeProjectId,
      basePath,
      projectRoot,
      staticMode,
      onInternalLink: hasInternalLink ? internalLink : undefined,
      onOpenProjectFile: hasOpenProjectFile ? openProjectFile : undefined,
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
      includeCodeCopyButton,
      headingIdsByLine,
      // A new text starts with fresh fallback ids.
      content,
    ],
  );

  return (
    <MarkdownRenderContext.Provider value={render}>
      <MarkdownChunks
        chunks={chunks}
        plugins={rehypePlugins}
        components={buildMarkdownComponents()}
        documentKey={basePath}
        whole={staticMode}
        onComplete={complete}
      />
    </MarkdownRenderContext.Provider>
  );
}
