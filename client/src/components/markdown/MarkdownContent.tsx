import { useMemo } from 'react';
import Markdown, { type Options } from 'react-markdown';
import rehypeRaw from 'rehype-raw';
import remarkGfm from 'remark-gfm';
import { useRehypeHighlight } from '../../hooks/useRehypeHighlight';
import { extractHeadings } from '../../lib/headings';
import { preprocessMarkdown } from '../../lib/markdownPreprocess';
import { buildMarkdownComponents } from './buildMarkdownComponents';
import { MarkdownRenderContext, type MarkdownRenderState } from './MarkdownRenderContext';

export interface MarkdownContentProps {
  activeProjectId: string | null;
  basePath: string;
  content: string;
  includeCodeCopyButton?: boolean;
  onInternalLink?: (path: string) => void;
  onOpenProjectFile?: (path: string) => void;
  projectRoot?: string | null;
  staticMode?: boolean;
  theme?: string;
}

type PluginList = NonNullable<Options['rehypePlugins']>;

export const REMARK_PLUGINS: NonNullable<Options['remarkPlugins']> = [remarkGfm];

// [rehype-raw, rehype-highlight]; the highlighter joins once its chunk has loaded.
export function markdownRehypePlugins(highlight: PluginList[number] | null): PluginList {
  return highlight ? [rehypeRaw, highlight] : [rehypeRaw];
}

export function MarkdownContent({
  activeProjectId,
  basePath,
  content,
  includeCodeCopyButton = true,
  onInternalLink,
  onOpenProjectFile,
  projectRoot,
  staticMode = false,
}: MarkdownContentProps) {
  const highlight = useRehypeHighlight();
  const rehypePlugins = useMemo(() => markdownRehypePlugins(highlight), [highlight]);
  const source = useMemo(() => preprocessMarkdown(content), [content]);
  // The same ids as the document map, looked up by the heading's source line.
  const headingIdsByLine = useMemo(
    () => new Map(extractHeadings(content).map((heading) => [heading.line, heading.id])),
    [content],
  );

  const render: MarkdownRenderState = {
    activeProjectId,
    basePath,
    projectRoot,
    staticMode,
    onInternalLink,
    onOpenProjectFile,
    includeCodeCopyButton,
    headingIdsByLine,
    fallbackIds: new Map(),
    slugCounts: new Map(),
  };

  return (
    <MarkdownRenderContext.Provider value={render}>
      <Markdown remarkPlugins={REMARK_PLUGINS} rehypePlugins={rehypePlugins} components={buildMarkdownComponents()}>
        {source}
      </Markdown>
    </MarkdownRenderContext.Provider>
  );
}
