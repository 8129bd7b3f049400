import type { ReactNode } from 'react';
import { MarkedDocument } from '../find/MarkedDocument';
import type { FindMarker } from '../find/findMarker';
import { MarkdownView } from '../markdown/MarkdownView';

interface DocumentViewProps {
  content: string;
  basePath: string;
  wide: boolean;
  marker: FindMarker;
  containerRef: (element: HTMLElement | null) => void;
  onInternalLink?: (path: string) => void;
  onOpenProjectFile: (path: string) => void;
  onRendered: (text: string) => void;
  onShown?: () => void;
  documentMap: ReactNode;
}

/** The rendered document with the find marks over it, and the document map beside it. */
export function DocumentView({
  content,
  basePath,
  wide,
  marker,
  containerRef,
  documentMap,
  ...view
}: DocumentViewProps) {
  return (
    <div className={`markdown-view-row${wide ? ' markdown-view-row--wide' : ''}`}>
      <div className="markdown-view-document" ref={containerRef}>
        <MarkedDocument content={content} marker={marker}>
          <MarkdownView content={content} basePath={basePath} {...view} />
        </MarkedDocument>
      </div>
      {documentMap}
    </div>
  );
}
