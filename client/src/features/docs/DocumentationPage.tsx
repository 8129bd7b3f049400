import { FileText, Minimize2, Search } from 'lucide-react';
import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useLocation, useNavigate, useParams } from 'react-router-dom';
import { ChangedOnDiskBanner } from './ChangedOnDiskBanner';
import { DocsEmptyPanel } from './DocsEmptyPanel';
import { DocsToolbarPortal } from './DocsToolbarPortal';
import { DocumentMap } from './map/DocumentMap';
import { ExportActions } from '../export/ExportActions';
import { ExportMessages } from '../export/ExportMessages';
import { FileExplorer } from './tree/FileExplorer';
import { FileHeader } from './FileHeader';
import { EditorActions } from '../editor/EditorActions';
import { MarkdownEditor } from '../editor/MarkdownEditor';
import { DocsHistoryButtons } from './history/DocsHistoryButtons';
import { MarkdownView } from '../markdown/MarkdownView';
import { MarkedDocument } from '../find/MarkedDocument';
import { QuickSearchDialog } from '../search/QuickSearchDialog';
import { useActiveHeading } from './map/useActiveHeading';
import { useDocsChangeNotifications } from './useDocsChangeNotifications';
import { useDocsHistory } from './history/useDocsHistory';
import { useDocumentExport } from '../export/useDocumentExport';
import { useDocumentFind } from '../find/useDocumentFind';
import { useDocumentHeadings } from './map/useDocumentHeadings';
import { useEditorPreviewText } from '../editor/useEditorPreviewText';
import { useFindShortcut } from '../find/useFindShortcut';
import { useHeadingNavigation } from './map/useHeadingNavigation';
import { startedDocument, useLoadedDocument, type EditorGuard } from './useLoadedDocument';
import { useMarkdownEditor } from '../editor/useMarkdownEditor';
import { useMarkdownFiles } from './useMarkdownFiles';
import { useOpenQuickSearchState } from '../search/useOpenQuickSearchState';
import { useProjects } from '../../shared/projects/useProjects';
import { useQuickSearch } from '../search/useQuickSearch';
import { useReadingFullscreen } from './useReadingFullscreen';
import { useSearchContent } from '../search/useSearchContent';
import { useFirstDocumentMark } from './useFirstDocumentMark';
import { useTheme } from '../../shared/theme/useTheme';
import { useTopbarSlot } from '../../shared/topbar/useTopbarSlot';
import { apiFetch, invokeCommand, isDesktopApp } from '../../shared/bridge/api';
import { docRoute } from '../../shared/bridge/docPaths';
import { dropEarlyAnswers } from '../../shared/bridge/earlyRequests';
import { chooseDocument, DISCARD_QUESTION, isListed, pickDefaultDocument } from '../../shared/documents/docsPage';
import { installLeaveGuard } from '../../shared/leaveGuard';
import { buildFileTree } from './tree/fileTree';
import { loadRehypeHighlight } from '../markdown/code/highlighter';
import { failureMessage } from '../../shared/bridge/failureMessage';
import { openFileExternally } from '../../shared/bridge/openFileExternally';
import { keepStartScreen } from '../start/startScreen';

const LOAD_FROM_DISK_QUESTION = 'Discard your edits and load the version on disk?';

function shortcutLabel(): string {
  const platform = typeof navigator === 'undefined' ? '' : navigator.platform ?? '';
  return /Mac|iPhone|iPad/.test(platform) ? 'Cmd K' : 'Ctrl K';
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
  // Without texts: quick search reads them itself, off the page's thread.
  const { files, loading: filesLoading, reload: reloadFiles } = useMarkdownFiles();
  const slot = useTopbarSlot();
  const desktop = isDesktopApp();

  const [readingFullscreen, setReadingFullscreen] = useReadingFullscreen();
  const [openError, setOpenError] = useState<string | null>(null);
  const [excludeError, setExcludeError] = useState<string | null>(null);
  const [mapCollapsed, setMapCollapsed] = useState(false);
  const [scrollContainer, setScrollContainer] = useState<HTMLElement | null>(null);
  const [renderedContainer, setRenderedContainer] = useState<HTMLElement | null>(null);
  const [previewScroll, setPreviewScroll] = useState<HTMLElement | null>(null);
  // A long document renders in pieces; jumps into it wait until all of it is in.
  const [renderedText, setRenderedText] = useState<string | null>(null);
  // Whether the reader has put a document in the page yet, which the start's marks wait for: the
  // reader may wait for the Markdown pipeline after the text is in.
  const [readerShown, setReaderShown] = useState(false);
  const onReaderShown = useCallback(() => setReaderShown(true), []);

  // Which project the shown document was read for: a new project's texts wait for its document.
  // A document the start had read is in with the first render.
  const [documentProject, setDocumentProject] = useState(() =>
    path && startedDocument(path, activeProjectId) ? activeProjectId : '',
  );
  const projectRef = useRef(activeProjectId);
  projectRef.current = activeProjectId;
  const onLoaded = useCallback(() => {
    setReadingFullscreen(false);
    setDocumentProject(projectRef.current);
  }, [setReadingFullscreen]);
  const editorGuard = useRef<EditorGuard>({ hasUnsavedChanges: false, saving: false });
  // A document written back after its deletion stays open until the list has it again.
  const [rewrittenPath, setRewrittenPath] = useState('');
  // Without a routed document the default one is read while the route moves to it, not after.
  const opening = useMemo(() => (path === '' && !filesLoading ? pickDefaultDocument(files) : ''), [path, filesLoading, files]);
  const doc = useLoadedDocument(path || opening, activeProjectId, onLoaded, editorGuard);
  const { reloadFromDisk, setChangedOnDisk, setDeletedOnDisk } = doc;
  const editor = useMarkdownEditor({
    path,
    projectId: activeProjectId,
    content: doc.content,
    changedOnDisk: doc.changedOnDisk,
    deletedOnDisk: doc.deletedOnDisk,
    onDiskChanged: () => setChangedOnDisk(true),
    onDiskDeleted: () => setDeletedOnDisk(true),
    onSaved: (record) => {
      if (doc.deletedOnDisk) setRewrittenPath(path);
      doc.applySaved(record);
      // Quick search reads the saved text again when the list shows it changed.
      reloadFiles();
    },
    onReloadFromDisk: () => void reloadFromDisk(true),
  });
  const { hasUnsavedChanges } = editor;
  editorGuard.current = { hasUnsavedChanges, saving: editor.saving };
  // While editing the rendering may lag behind the typing. It follows the loaded text meanwhile,
  // so that entering the editor renders nothing again.
  const deferredEditorText = useDeferredValue(
    useEditorPreviewText(editor.editing ? editor.editorText : doc.content, editor.editing),
  );
  const previewShown = editor.editing && editor.editorMode !== 'source';
  const activeScrollContainer = editor.editing ? previewScroll : scrollContainer;

  const { theme } = useTheme();
  const exporter = useDocumentExport(
    {
      path,
      content: doc.content,
      fileName: doc.details?.name,
      activeProjectId,
      projectRoot: activeProject?.folderPath,
    },
    theme,
  );
  const exportReady = Boolean(path) && !doc.loading && !doc.loadError && doc.details !== null && !editor.editing;

  useEffect(() => {
    setOpenError(null);
    setExcludeError(null);
  }, [path, activeProjectId]);

  // Building the tree of a large listing takes a while: at the start the document is drawn first.
  const [treeHeld, setTreeHeld] = useState(true);
  const tree = useMemo(() => (treeHeld ? [] : buildFileTree(files)), [treeHeld, files]);
  const shownText = editor.editing ? deferredEditorText : doc.content;
  const headings = useDocumentHeadings(shownText, path);
  const rendered = renderedText === shownText;
  // A long document has thousands of headings: the map follows the document's first screen, in a
  // render that yields to clicks and keys.
  const mapHeadings = useDeferredValue(headings);

  // Choosing the document: keep a listed path, else the default one; never drop unsaved edits.
  useEffect(() => {
    const rewritten = path !== '' && path === rewrittenPath;
    if (rewritten && !filesLoading && isListed(files, path)) setRewrittenPath('');
    const choice = chooseDocument(files, filesLoading, path, hasUnsavedChanges || rewritten);
    if (choice.kind === 'hold' && hasUnsavedChanges) setChangedOnDisk(true);
    if (choice.kind !== 'replace') return;
    navigate(choice.to ? docRoute(choice.to) : '/docs', { replace: true, state: location.state });
  }, [files, filesLoading, path, hasUnsavedChanges, rewrittenPath, setChangedOnDisk, navigate, location.state]);

  useEffect(
    () => (hasUnsavedChanges ? installLeaveGuard(() => window.confirm(DISCARD_QUESTION)) : undefined),
    [hasUnsavedChanges],
  );

  const reread = useCallback(() => void reloadFromDisk(), [reloadFromDisk]);
  useDocsChangeNotifications(path, activeProjectId, reread);

  const [activeHeadingId, setActiveHeadingId] = useActiveHeading(headings, path, activeScrollContainer, renderedContainer);
  const { jumpToHeading } = useHeadingNavigation({
    path,
    ready: !doc.loading && shownText !== '' && rendered,
    scrollContainer: activeScrollContainer,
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

  const find = useDocumentFind({
    path,
    text: shownText,
    loading: doc.loading || !rendered,
    container: renderedContainer,
    scrollContainer: activeScrollContainer,
    onRevealFind: () => setMapCollapsed(false),
  });
  const firstDocumentIn =
    Boolean(path) &&
    !doc.loading &&
    ((doc.loadedPath === path && documentProject === activeProjectId) || Boolean(doc.loadError));
  // The start's answers serve this page's first requests only.
  useEffect(() => {
    if (firstDocumentIn) dropEarlyAnswers();
  }, [firstDocumentIn]);
  useEffect(() => dropEarlyAnswers, []);
  // An empty text has no screen to wait for.
  const readerIn = readerShown || shownText === '';
  // The start's first screen is kept for the next start when it shows the default document.
  const keepFirstScreen = () => {
    const root = document.getElementById('root');
    if (root && !editor.editing && path === pickDefaultDocument(files)) {
      keepStartScreen(root, { projectId: activeProjectId, path, content: doc.content });
    }
  };
  const firstDocumentDrawn = useFirstDocumentMark(firstDocumentIn && !doc.loadError && readerIn, keepFirstScreen);
  // The tree and quick search's texts wait until the first document is drawn (a failed one has
  // only its error line): building the one and reading the other on every core slow its frames.
  const startDrawn = firstDocumentDrawn || (firstDocumentIn && Boolean(doc.loadError));
  useEffect(() => {
    if (!startDrawn) return;
    setTreeHeld(false);
    // Later documents with code find the highlighter in; the start does without it.
    void loadRehypeHighlight().catch(() => undefined);
  }, [startDrawn]);
  const searchContent = useSearchContent(activeProjectId, files, filesLoading, startDrawn);
  const search = useQuickSearch({ files, ...searchContent, selectDocument, onJump: find.setPendingJump });
  useOpenQuickSearchState(path, filesLoading, files.length, search.openDialog);
  useFindShortcut(
    !search.open && Boolean(path) && (!editor.editing || previewShown),
    () => setMapCollapsed(false),
    find.searchInputRef,
  );
  const history = useDocsHistory(
    path,
    activeProjectId,
    () => !hasUnsavedChanges || window.confirm(DISCARD_QUESTION),
  );

  const handOver = useCallback(
    (command: 'open_markdown_file_externally' | 'reveal_markdown_file', target: string) => {
      setOpenError(null);
      const handed =
        command === 'open_markdown_file_externally'
          ? openFileExternally(activeProjectId, target)
          : invokeCommand(command, { projectId: activeProjectId, path: target });
      handed.catch((failure: unknown) => setOpenError(failureMessage(failure)));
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
    if (!window.confirm(LOAD_FROM_DISK_QUESTION)) return;
    editor.close();
    void reloadFromDisk(true);
  };

  // The file is gone: once the edits are dropped the list's default document takes its place.
  const discardDeletedEdits = () => {
    if (!window.confirm(DISCARD_QUESTION)) return;
    editor.close();
    setChangedOnDisk(false);
    setDeletedOnDisk(false);
  };

  const toolbar: ReactNode = (
    <DocsHistoryButtons
      previousPath={history.previousPath}
      nextPath={history.nextPath}
      onBack={history.goBack}
      onForward={history.goForward}
    />
  );

  const documentMap = (
    <DocumentMap
      headings={mapHeadings}
      activeHeadingId={activeHeadingId}
      isCollapsed={mapCollapsed}
      onToggleCollapsed={() => setMapCollapsed((value) => !value)}
      onJumpToHeading={jumpToHeading}
      searchQuery={find.findQuery}
      onSearchQueryChange={find.setFindQuery}
      searchMatches={find.matches}
      activeMatchIndex={find.activeMatchIndex}
      onSelectMatch={find.selectMatch}
      onStepMatch={find.stepMatch}
      searchInputRef={find.searchInputRef}
    />
  );

  if (!filesLoading && files.length === 0 && !(path && hasUnsavedChanges)) {
    return <DocsEmptyPanel />;
  }

  const fullWidth = readingFullscreen || mapCollapsed;

  return (
    <div className={`markdown-page-shell${readingFullscreen ? ' markdown-page-shell--reading' : ''}`}>
      <aside className="markdown-file-sidebar" aria-hidden={readingFullscreen || undefined}>
        <div className="docs-caption">Documentation</div>
        <button
          type="button"
          className="docs-button docs-search-button"
          data-search-state={search.status.state}
          onClick={search.openDialog}
        >
          <Search size={14} aria-hidden />
          <span>Search document content</span>
          <kbd>{shortcutLabel()}</kbd>
        </button>
        {filesLoading || treeHeld ? (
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
            {!readingFullscreen && !(editor.editing && editor.editorFullscreen) && (
              <FileHeader
                path={path}
                details={doc.details}
                unsaved={hasUnsavedChanges}
                desktop={desktop}
                readingFullscreen={readingFullscreen}
                editorActions={editor.editing ? <EditorActions editor={editor} /> : undefined}
                onEdit={doc.loading || doc.loadError ? undefined : editor.startEditing}
                exportActions={<ExportActions exporter={exporter} ready={exportReady} />}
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
                  {(doc.changedOnDisk || doc.deletedOnDisk) && (
                    <ChangedOnDiskBanner
                      deleted={doc.deletedOnDisk}
                      onLoadVersionOnDisk={loadVersionOnDisk}
                      onDiscardEdits={discardDeletedEdits}
                    />
                  )}
                  {openError && <div className="docs-error-line">Could not open the file: {openError}</div>}
                  {editor.saveError && <div className="docs-error-line">Save failed: {editor.saveError}</div>}
                  <ExportMessages
                    notice={exporter.exportNotice}
                    error={exporter.exportError}
                    saveErrorShown={Boolean(editor.saveError)}
                  />
                  {editor.editing ? (
                    <MarkdownEditor
                      editor={editor}
                      path={path}
                      previewRef={setPreviewScroll}
                      preview={
                        <div className={`markdown-view-row${mapCollapsed ? ' markdown-view-row--wide' : ''}`}>
                          <div className="markdown-view-document" ref={setRenderedContainer}>
                            <MarkedDocument content={shownText} marker={find.marker}>
                              <MarkdownView
                                content={shownText}
                                basePath={doc.loadedPath}
                                onInternalLink={selectDocument}
                                onOpenProjectFile={openProjectFile}
                                onRendered={setRenderedText}
                                onShown={readerShown ? undefined : onReaderShown}
                              />
                            </MarkedDocument>
                          </div>
                          {documentMap}
                        </div>
                      }
                    />
                  ) : (
                    <div className={`markdown-view-row${fullWidth ? ' markdown-view-row--wide' : ''}`}>
                      <div className="markdown-view-document" ref={setRenderedContainer}>
                        <MarkedDocument content={doc.content} marker={find.marker}>
                          <MarkdownView
                            content={doc.content}
                            basePath={doc.loadedPath}
                            onOpenProjectFile={openProjectFile}
                            onRendered={setRenderedText}
                            onShown={readerShown ? undefined : onReaderShown}
                          />
                        </MarkedDocument>
                      </div>
                      {documentMap}
                    </div>
                  )}
                </>
              )}
            </div>
          </>
        )}
      </div>
      <QuickSearchDialog search={search} openPath={path} />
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
