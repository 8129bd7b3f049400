import { useCallback, useDeferredValue, useMemo, useState } from 'react';
import { ChangedOnDiskBanner } from './ChangedOnDiskBanner';
import { DocsEmptyPanel } from './DocsEmptyPanel';
import { DocsPlaceholder } from './DocsPlaceholder';
import { DocsSidebar } from './DocsSidebar';
import { DocsToolbarPortal } from './DocsToolbarPortal';
import { DocumentView } from './DocumentView';
import { ExitReadingButton } from './ExitReadingButton';
import { FileHeader } from './FileHeader';
import { DocsHistoryButtons } from './history/DocsHistoryButtons';
import { useDocsHistory } from './history/useDocsHistory';
import { DocumentMap } from './map/DocumentMap';
import { useActiveHeading } from './map/useActiveHeading';
import { useDocumentHeadings } from './map/useDocumentHeadings';
import { useHeadingNavigation } from './map/useHeadingNavigation';
import { buildFileTree } from './tree/fileTree';
import { useExcludeFolder } from './tree/useExcludeFolder';
import { useDocsChangeNotifications } from './useDocsChangeNotifications';
import { useDocsStart } from './useDocsStart';
import { useDocumentChoice } from './useDocumentChoice';
import { useDocumentPath } from './useDocumentPath';
import { useFileHandOver } from './useFileHandOver';
import { useMarkdownFiles } from './useMarkdownFiles';
import { useOpenDocument } from './useOpenDocument';
import { useReadingFullscreen } from './useReadingFullscreen';
import { useSelectDocument } from './useSelectDocument';
import { EditorActions } from '../editor/EditorActions';
import { MarkdownEditor } from '../editor/MarkdownEditor';
import { useEditorPreviewText } from '../editor/useEditorPreviewText';
import { ExportActions } from '../export/ExportActions';
import { ExportMessages } from '../export/ExportMessages';
import { useDocumentExport } from '../export/useDocumentExport';
import { useDocumentFind } from '../find/useDocumentFind';
import { useFindShortcut } from '../find/useFindShortcut';
import { QuickSearchDialog } from '../search/QuickSearchDialog';
import { useOpenQuickSearchState } from '../search/useOpenQuickSearchState';
import { useQuickSearch } from '../search/useQuickSearch';
import { useSearchContent } from '../search/useSearchContent';
import { isDesktopApp } from '../../shared/bridge/api';
import { DISCARD_QUESTION } from '../../shared/documents/docsPage';
import { isNarrowWindow } from '../../shared/narrowWindow';
import { useProjects } from '../../shared/projects/useProjects';
import { useTheme } from '../../shared/theme/useTheme';
import { useTopbarSlot } from '../../shared/topbar/useTopbarSlot';

export function DocumentationPage() {
  const path = useDocumentPath();
  const { activeProject, activeProjectId, reload: reloadProjects } = useProjects();
  // Without texts: quick search reads them itself, off the page's thread.
  const { files, loading: filesLoading, reload: reloadFiles } = useMarkdownFiles();
  const slot = useTopbarSlot();

  const [readingFullscreen, setReadingFullscreen] = useReadingFullscreen();
  // In a narrow window the map waits behind its toggle, so the text starts on the first screen.
  const [mapCollapsed, setMapCollapsed] = useState(isNarrowWindow);
  const [scrollContainer, setScrollContainer] = useState<HTMLElement | null>(null);
  const [renderedContainer, setRenderedContainer] = useState<HTMLElement | null>(null);
  const [previewScroll, setPreviewScroll] = useState<HTMLElement | null>(null);
  // A long document renders in pieces; jumps into it wait until all of it is in.
  const [renderedText, setRenderedText] = useState<string | null>(null);

  const onLoaded = useCallback(() => setReadingFullscreen(false), [setReadingFullscreen]);
  const { doc, editor, documentProject, rewrittenPath, setRewrittenPath, loadVersionOnDisk, discardDeletedEdits } =
    useOpenDocument({ path, projectId: activeProjectId, files, filesLoading, reloadFiles, onLoaded });
  const { reloadFromDisk, setChangedOnDisk } = doc;
  const { hasUnsavedChanges } = editor;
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

  const { openError, handOver, openProjectFile } = useFileHandOver(activeProjectId, path);
  const { excludeError, excludeFolder } = useExcludeFolder({
    project: activeProject,
    projectId: activeProjectId,
    path,
    hasUnsavedChanges,
    reloadProjects,
    reloadFiles,
  });

  const shownText = editor.editing ? deferredEditorText : doc.content;
  const headings = useDocumentHeadings(shownText, path);
  const rendered = renderedText === shownText;
  // A long document has thousands of headings: the map follows the document's first screen, in a
  // render that yields to clicks and keys.
  const mapHeadings = useDeferredValue(headings);

  useDocumentChoice({
    files,
    filesLoading,
    path,
    hasUnsavedChanges,
    setChangedOnDisk,
    rewrittenPath,
    setRewrittenPath,
  });

  const reread = useCallback(() => void reloadFromDisk(), [reloadFromDisk]);
  useDocsChangeNotifications(path, activeProjectId, reread);

  const [activeHeadingId, setActiveHeadingId] = useActiveHeading(
    headings,
    path,
    activeScrollContainer,
    renderedContainer,
  );
  const { jumpToHeading } = useHeadingNavigation({
    path,
    ready: !doc.loading && shownText !== '' && rendered,
    scrollContainer: activeScrollContainer,
    renderedContainer,
    onActiveHeading: setActiveHeadingId,
  });

  const selectDocument = useSelectDocument(path, hasUnsavedChanges);

  const find = useDocumentFind({
    path,
    text: shownText,
    loading: doc.loading || !rendered,
    container: renderedContainer,
    scrollContainer: activeScrollContainer,
    onRevealFind: () => setMapCollapsed(false),
  });
  const { readerShown, onReaderShown, treeHeld, startDrawn } = useDocsStart({
    path,
    projectId: activeProjectId,
    documentProject,
    loading: doc.loading,
    loadError: doc.loadError,
    loadedPath: doc.loadedPath,
    content: doc.content,
    shownText,
    editing: editor.editing,
    files,
  });
  const tree = useMemo(() => (treeHeld ? [] : buildFileTree(files)), [treeHeld, files]);
  const searchContent = useSearchContent(activeProjectId, files, filesLoading, startDrawn);
  const search = useQuickSearch({ files, ...searchContent, selectDocument, onJump: find.setPendingJump });
  useOpenQuickSearchState(path, filesLoading, files.length, search.openDialog);
  useFindShortcut(
    !search.open && Boolean(path) && (!editor.editing || previewShown),
    () => setMapCollapsed(false),
    find.searchInputRef,
  );
  const history = useDocsHistory(path, activeProjectId, () => !hasUnsavedChanges || window.confirm(DISCARD_QUESTION));

  const toolbar = (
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
      <DocsSidebar
        hidden={readingFullscreen}
        searchState={search.status.state}
        onOpenSearch={search.openDialog}
        loading={filesLoading || treeHeld}
        tree={tree}
        activePath={path}
        onSelect={selectDocument}
        onExcludeFolder={(folder) => void excludeFolder(folder)}
        excludeError={excludeError}
      />
      <div className="markdown-main-column" ref={setScrollContainer}>
        {!path ? (
          <DocsPlaceholder />
        ) : (
          <>
            {!readingFullscreen && !(editor.editing && editor.editorFullscreen) && (
              <FileHeader
                path={path}
                details={doc.details}
                unsaved={hasUnsavedChanges}
                desktop={isDesktopApp()}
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
                        <DocumentView
                          content={shownText}
                          basePath={doc.loadedPath}
                          wide={mapCollapsed}
                          marker={find.marker}
                          containerRef={setRenderedContainer}
                          onInternalLink={selectDocument}
                          onOpenProjectFile={openProjectFile}
                          onRendered={setRenderedText}
                          onShown={readerShown ? undefined : onReaderShown}
                          documentMap={documentMap}
                        />
                      }
                    />
                  ) : (
                    <DocumentView
                      content={doc.content}
                      basePath={doc.loadedPath}
                      wide={fullWidth}
                      marker={find.marker}
                      containerRef={setRenderedContainer}
                      onOpenProjectFile={openProjectFile}
                      onRendered={setRenderedText}
                      onShown={readerShown ? undefined : onReaderShown}
                      documentMap={documentMap}
                    />
                  )}
                </>
              )}
            </div>
          </>
        )}
      </div>
      <QuickSearchDialog search={search} openPath={path} />
      {readingFullscreen && <ExitReadingButton onExit={() => setReadingFullscreen(false)} />}
    </div>
  );
}
