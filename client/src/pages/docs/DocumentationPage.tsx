import { FileText, Minimize2 } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { useLocation, useNavigate, useParams } from 'react-router-dom';
import { ChangedOnDiskBanner } from '../../components/docs/ChangedOnDiskBanner';
import { DocsEmptyPanel } from '../../components/docs/DocsEmptyPanel';
import { DocsToolbarPortal } from '../../components/docs/DocsToolbarPortal';
import { DocumentMap } from '../../components/docs/DocumentMap';
import { FileExplorer } from '../../components/docs/FileExplorer';
import { FileHeader } from '../../components/docs/FileHeader';
import { MarkdownView } from '../../components/markdown/MarkdownView';
import { useActiveHeading } from '../../hooks/useActiveHeading';
import { useDocsChangeNotifications } from '../../hooks/useDocsChangeNotifications';
import { useHeadingNavigation } from '../../hooks/useHeadingNavigation';
import { useLoadedDocument } from '../../hooks/useLoadedDocument';
import { useMarkdownFiles } from '../../hooks/useMarkdownFiles';
import { useProjects } from '../../hooks/useProjects';
import { useReadingFullscreen } from '../../hooks/useReadingFullscreen';
import { useTopbarSlot } from '../../hooks/useTopbarSlot';
import { apiFetch, invokeCommand, isDesktopApp } from '../../lib/api';
import { docRoute } from '../../lib/docPaths';
import { chooseDocument } from '../../lib/docsPage';
import { buildFileTree } from '../../lib/fileTree';
import { extractHeadings } from '../../lib/headings';
import { loadRehypeHighlight } from '../../lib/highlighter';

// The page opens documents at once; start fetching the highlighter with it.
void loadRehypeHighlight().catch(() => undefined);

const DISCARD_QUESTION = 'Discard unsaved markdown changes?';
const LOAD_FROM_DISK_QUESTION = 'Discard your edits and load the version on disk?';

function shortcutLabel(): string {
  const platform = typeof navigator === 'undefined' ? '' : navigator.platform ?? '';
  return /Mac|iPhone|iPad/.test(platform) ? 'Cmd K' : 'Ctrl K';
}

function failureMessage(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

function useDocumentPath(): string {
  const params = useParams();
  const first = params.path ?? '';
  const rest = params['*'] ?? '';
  return rest ? `${first}/${rest}` : first;
}

export function DocumentationPage() {
  const path = useDocumentPath();
  const location = useLocation();
  const navigate = useNavigate();
  const { activeProject, activeProjectId, reload: reloadProjects } = useProjects();
  const { files, loading: filesLoading, reload: reloadFiles } = useMarkdownFiles({ includeContent: true });
  const slot = useTopbarSlot();
  const desktop = isDesktopApp();

  const [readingFullscreen, setReadingFullscreen] = useReadingFullscreen();
  const [openError, setOpenError] = useState<string | null>(null);
  const [excludeError, setExcludeError] = useState<string | null>(null);
  const [mapCollapsed, setMapCollapsed] = useState(false);
  const [scrollContainer, setScrollContainer] = useState<HTMLElement | null>(null);
  const [renderedContainer, setRenderedContainer] = useState<HTMLElement | null>(null);

  const onLoaded = useCallback(() => setReadingFullscreen(false), [setReadingFullscreen]);
  const doc = useLoadedDocument(path, activeProjectId, onLoaded);
  const { hasUnsavedChanges, reloadFromDisk, setChangedOnDisk } = doc;

  useEffect(() => {
    setOpenError(null);
    setExcludeError(null);
  }, [path, activeProjectId]);

  const tree = useMemo(() => buildFileTree(files), [files]);
  const shownText = doc.editing ? doc.editorText : doc.content;
  const headings = useMemo(() => extractHeadings(shownText), [shownText]);

  // Choosing the document: keep a listed path, else the default one; never drop unsaved edits.
  useEffect(() => {
    const choice = chooseDocument(files, filesLoading, path, hasUnsavedChanges);
    if (choice.kind === 'hold') setChangedOnDisk(true);
    if (choice.kind !== 'replace') return;
    navigate(choice.to ? docRoute(choice.to) : '/docs', { replace: true, state: location.state });
  }, [files, filesLoading, path, hasUnsavedChanges, setChangedOnDisk, navigate, location.state]);

  const reread = useCallback(() => void reloadFromDisk(), [reloadFromDisk]);
  useDocsChangeNotifications(path, activeProjectId, reread);

  const [activeHeadingId, setActiveHeadingId] = useActiveHeading(headings, path, scrollContainer, renderedContainer);
  const { jumpToHeading } = useHeadingNavigation({
    path,
    ready: !doc.loading && shownText !== '',
    scrollContainer,
    renderedContainer,
    onActiveHeading: setActiveHeadingId,
  });

  const selectDocument = useCallback(
    (next: string) => {
      if (!next || next === path) return true;
      if (hasUnsavedChanges && !window.confirm(DISCARD_QUESTION)) return false;
      navigate(docRoute(next));
      return true;
    },
    [path, hasUnsavedChanges, navigate],
  );

  const handOver = useCallback(
    (command: 'open_markdown_file_externally' | 'reveal_markdown_file', target: string) => {
      setOpenError(null);
      invokeCommand(command, { projectId: activeProjectId, path: target }).catch((failure: unknown) =>
        setOpenError(failureMessage(failure)),
      );
    },
    [activeProjectId],
  );
  const openProjectFile = useCallback(
    (target: string) => handOver('open_markdown_file_externally', target),
    [handOver],
  );

  const excludeFolder = useCallback(
    async (folder: string) => {
      if (!activeProjectId || !activeProject || !folder) return;
      const current = Array.isArray(activeProject.excludedMarkdownFolders) ? activeProject.excludedMarkdownFolders : [];
      if (current.includes(folder)) {
        setExcludeError(`Folder is already excluded: ${folder}`);
        return;
      }
      setExcludeError(null);
      try {
        const response = await apiFetch(`/api/projects/${activeProjectId}`, {
          method: 'PATCH',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ excludedMarkdownFolders: [...current, folder] }),
        });
        const body = (await response.json().catch(() => null)) as { error?: unknown } | null;
        if (!response.ok) throw new Error(body?.error ? String(body.error) : `HTTP ${response.status}`);
        await reloadProjects();
        reloadFiles();
        // With unsaved edits the document stays; the list then raises the banner.
        if ((path === folder || path.startsWith(`${folder}/`)) && !hasUnsavedChanges) {
          navigate('/docs', { replace: true });
        }
      } catch (failure) {
        setExcludeError(failureMessage(failure));
      }
    },
    [activeProjectId, activeProject, reloadProjects, reloadFiles, path, hasUnsavedChanges, navigate],
  );

  const loadVersionOnDisk = () => {
    if (window.confirm(LOAD_FROM_DISK_QUESTION)) doc.loadVersionOnDisk();
  };

  // The document history group (Back / Forward) takes this place.
  const toolbar: ReactNode = null;

  if (!filesLoading && files.length === 0 && !(path && hasUnsavedChanges)) {
    return <DocsEmptyPanel />;
  }

  const fullWidth = readingFullscreen || mapCollapsed;

  return (
    <div className={`markdown-page-shell${readingFullscreen ? ' markdown-page-shell--reading' : ''}`}>
      <aside className="markdown-file-sidebar" aria-hidden={readingFullscreen || undefined}>
        <div className="docs-caption">Documentation</div>
        {filesLoading ? (
          <div className="docs-spinner-row">
            <div className="spinner" role="status" aria-label="Loading" />
          </div>
        ) : (
          <FileExplorer
            tree={tree}
            activePath={path}
            onSelect={selectDocument}
            onExcludeFolder={(folder) => void excludeFolder(folder)}
          />
        )}
        {excludeError && <div className="docs-error-box">{excludeError}</div>}
      </aside>
      <div className="markdown-main-column" ref={setScrollContainer}>
        {!path ? (
          <div className="docs-placeholder">
            <FileText size={40} aria-hidden />
            <h2>Select a file from the tree</h2>
            <p>Choose a markdown document on the left or press {shortcutLabel()} to jump straight to it.</p>
          </div>
        ) : (
          <>
            {!readingFullscreen && (
              <FileHeader
                path={path}
                details={doc.details}
                unsaved={hasUnsavedChanges}
                desktop={desktop}
                readingFullscreen={readingFullscreen}
                toolbar={<DocsToolbarPortal slot={slot}>{toolbar}</DocsToolbarPortal>}
                onOpen={() => handOver('open_markdown_file_externally', path)}
                onReveal={() => handOver('reveal_markdown_file', path)}
                onToggleReadingFullscreen={() => setReadingFullscreen((value) => !value)}
              />
            )}
            <div className="markdown-content-shell">
              {doc.loading ? (
                <div className="docs-spinner-row">
                  <div className="spinner" role="status" aria-label="Loading document" />
                </div>
              ) : doc.loadError ? (
                <div className="docs-error-line">Error loading file: {doc.loadError}</div>
              ) : (
                <>
                  {doc.changedOnDisk && <ChangedOnDiskBanner onLoadVersionOnDisk={loadVersionOnDisk} />}
                  {openError && <div className="docs-error-line">Could not open the file: {openError}</div>}
                  <div className={`markdown-view-row${fullWidth ? ' markdown-view-row--wide' : ''}`}>
                    <div className="markdown-view-document" ref={setRenderedContainer}>
                      <MarkdownView
                        content={doc.content}
                        basePath={doc.loadedPath}
                        onOpenProjectFile={openProjectFile}
                      />
                    </div>
                    <DocumentMap
                      headings={headings}
                      activeHeadingId={activeHeadingId}
                      isCollapsed={mapCollapsed}
                      onToggleCollapsed={() => setMapCollapsed((value) => !value)}
                      onJumpToHeading={jumpToHeading}
                    />
                  </div>
                </>
              )}
            </div>
          </>
        )}
      </div>
      {readingFullscreen && (
        <button
          type="button"
          className="docs-exit-fullscreen"
          title="Exit fullscreen (Esc)"
          aria-label="Exit fullscreen"
          onClick={() => setReadingFullscreen(false)}
        >
          <Minimize2 size={16} aria-hidden />
        </button>
      )}
    </div>
  );
}
