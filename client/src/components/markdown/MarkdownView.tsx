import { memo, type CSSProperties } from 'react';
import { useProjects } from '../../hooks/useProjects';
import { useTheme } from '../../hooks/useTheme';
import { MarkdownContent } from './MarkdownContent';

// The project context changes while projects reload; the document renders again only when what it
// shows changes.
const StableMarkdownContent = memo(MarkdownContent);

interface MarkdownViewProps {
  content: string;
  basePath: string;
  onInternalLink?: (path: string) => void;
  onOpenProjectFile?: (path: string) => void;
  /** Called with the content once all of it is in the page. */
  onRendered?: (content: string) => void;
}

const BODY_STYLE: CSSProperties = {
  fontFamily: 'var(--font-body, -apple-system, BlinkMacSystemFont, "Segoe UI", sans-serif)',
  fontSize: 14,
  lineHeight: 1.75,
  color: 'var(--text-secondary)',
};

export const MarkdownView = memo(function MarkdownView({
  content,
  basePath,
  onInternalLink,
  onOpenProjectFile,
  onRendered,
}: MarkdownViewProps) {
  const { activeProjectId, activeProject } = useProjects();
  const { theme } = useTheme();
  if (!content) return null;
  return (
    <div className="markdown-body" style={BODY_STYLE}>
      <StableMarkdownContent
        activeProjectId={activeProjectId || null}
        basePath={basePath}
        content={content}
        onInternalLink={onInternalLink}
        onOpenProjectFile={onOpenProjectFile}
        onRendered={onRendered}
        projectRoot={activeProject?.folderPath ?? null}
        theme={theme}
      />
    </div>
  );
});
