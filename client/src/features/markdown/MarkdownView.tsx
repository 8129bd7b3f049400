import { lazy, memo, Suspense, useState, type CSSProperties } from 'react';
import { useCodeRefs } from '../codeviewer/useCodeRefs';
import { useProjects } from '../../shared/projects/useProjects';
import { useTheme } from '../../shared/theme/useTheme';
import type { CodeTarget } from '../codeviewer/codeViewer';
import { LightboxProvider } from './lightbox/LightboxProvider';
import { MarkdownContent } from './MarkdownContent';

// The viewer arrives with its first file, so documents open without it.
const CodeViewerModal = lazy(() =>
  import('../codeviewer/CodeViewerModal').then((module) => ({ default: module.CodeViewerModal })),
);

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
  /** Called with the content once its first screen is in the page. */
  onShown?: (content: string) => void;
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
  onShown,
}: MarkdownViewProps) {
  const { activeProjectId, activeProject } = useProjects();
  const { theme } = useTheme();
  const codeRefs = useCodeRefs(content, basePath, activeProjectId, content !== '');
  const [codeTarget, setCodeTarget] = useState<CodeTarget | null>(null);
  if (!content) return null;
  return (
    <div className="markdown-body" style={BODY_STYLE}>
      <LightboxProvider>
        <StableMarkdownContent
          activeProjectId={activeProjectId || null}
          basePath={basePath}
          codeRefs={codeRefs}
          content={content}
          onInternalLink={onInternalLink}
          onOpenProjectFile={onOpenProjectFile}
          onOpenCodeFile={setCodeTarget}
          onRendered={onRendered}
          onShown={onShown}
          projectRoot={activeProject?.folderPath ?? null}
          theme={theme}
        />
      </LightboxProvider>
      {codeTarget && (
        <Suspense fallback={null}>
          <CodeViewerModal target={codeTarget} projectId={activeProjectId} onClose={() => setCodeTarget(null)} />
        </Suspense>
      )}
    </div>
  );
});
