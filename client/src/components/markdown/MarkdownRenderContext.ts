import { createContext, useContext } from 'react';
import type { HastElement } from './markdownText';

export interface MarkdownLinkOptions {
  activeProjectId: string | null;
  basePath: string;
  projectRoot?: string | null;
  staticMode: boolean;
  onInternalLink?: (path: string) => void;
  /** Opens a project file that is not a document; the desktop's default handler when absent. */
  onOpenProjectFile?: (path: string) => void;
}

export interface MarkdownRenderState extends MarkdownLinkOptions {
  includeCodeCopyButton: boolean;
  /** Source line (1-based) to the document map's heading id. */
  headingIdsByLine: ReadonlyMap<number, string>;
  // Per render: ids given to headings that the map does not know, and their slug counts. Keyed
  // by node so that a component rendered twice keeps its id.
  fallbackIds: Map<HastElement, string>;
  slugCounts: Map<string, number>;
}

export const MarkdownRenderContext = createContext<MarkdownRenderState | null>(null);

export function useMarkdownRender(): MarkdownRenderState {
  const value = useContext(MarkdownRenderContext);
  if (!value) throw new Error('Markdown elements render inside MarkdownContent');
  return value;
}

// True inside a code block's pre, where the code element passes through unchanged.
export const InsideCodeBlockContext = createContext(false);

// Lines of the source before the chunk being rendered (a long document renders in chunks).
export const ChunkLineOffsetContext = createContext(0);
