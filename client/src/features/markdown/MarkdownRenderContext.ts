import { createContext, useContext } from 'react';
import type { CodeRefMap } from '../codeviewer/useCodeRefs';
import type { CodeTarget } from '../codeviewer/codeViewer';
import type { DiagramRendering } from './diagrams/diagramRendering';
import type { HeadingIdLookup } from './headings/headings';
import type { HastElement } from './markdownText';

export type DiagramKind = 'mermaid' | 'flow' | 'drawio';

export interface MarkdownLinkOptions {
  activeProjectId: string | null;
  basePath: string;
  projectRoot?: string | null;
  staticMode: boolean;
  onInternalLink?: (path: string) => void;
  /** Opens a project file that is not a document; the desktop's default handler when absent. */
  onOpenProjectFile?: (path: string) => void;
  /** Opens the code viewer; links to code files and resolved references use it when given. */
  onOpenCodeFile?: (target: CodeTarget) => void;
}

export interface MarkdownRenderState extends MarkdownLinkOptions {
  includeCodeCopyButton: boolean;
  /** Inline file references as written → project path. */
  codeRefs: CodeRefMap;
  /** Theme name for the live diagrams. */
  theme: string;
  /** Source line (1-based) to the document map's heading id. */
  headingIdsByLine: HeadingIdLookup;
  // Per text: ids given to headings that the map does not know, and their slug counts. Keyed
  // by source line and column (by node where there is none), so that a heading drawn again keeps
  // its id.
  fallbackIds: Map<HastElement | string, string>;
  slugCounts: Map<string, number>;
  /** Static mode: the pre-rendered diagrams of each kind, handed out by position in the document. */
  diagramRenderings: Record<DiagramKind, readonly DiagramRendering[]>;
  diagramIndexes: Map<HastElement, number>;
  diagramCounts: Record<DiagramKind, number>;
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
