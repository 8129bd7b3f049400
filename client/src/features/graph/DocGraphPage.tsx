import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import type { PixiGraph } from './PixiGraph';
import { DocumentPreviewModal } from '../preview/DocumentPreviewModal';
import { useDebouncedValue } from '../../shared/useDebouncedValue';
import { useDocGraph } from './useDocGraph';
import { useLatest } from '../../shared/useLatest';
import { useProjects } from '../../shared/projects/useProjects';
import { PREVIEW_DOC_PARAM, searchWithoutPreviewDoc } from '../preview/usePreviewDocParam';
import { useTheme } from '../../shared/theme/useTheme';
import { graphCounts, visibleGraph, type GraphNode } from './docGraph';
import { readGraphTheme } from './graphStyle';
import { GraphControlPanel } from './GraphControlPanel';
import { GraphDetailCard } from './GraphDetailCard';
import { GraphErrorOverlay, GraphLoadingOverlay, GraphSimulatingNote } from './GraphOverlays';
import { useGraphCanvas } from './useGraphCanvas';
import { useGraphLayout } from './useGraphLayout';
import './DocGraphPage.css';

const FILTER_DEBOUNCE_MS = 120;
// The card slides out before its content goes.
const CARD_CLEAR_DELAY_MS = 220;

export function DocGraphPage() {
  const { data, loading, error, retry } = useDocGraph();
  const { activeProjectId } = useProjects();
  const { theme } = useTheme();
  const location = useLocation();
  const navigate = useNavigate();
  const latestLocation = useLatest(location);

  const [selected, setSelected] = useState<GraphNode | null>(null);
  const [cardOpen, setCardOpen] = useState(false);
  const [previewPath, setPreviewPath] = useState<string | null>(null);
  const [filter, setFilter] = useState('');
  const [showOrphans, setShowOrphans] = useState(true);
  const [controlsCollapsed, setControlsCollapsed] = useState(false);

  const containerRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<PixiGraph | null>(null);
  const clearTimer = useRef(0);

  const visible = useMemo(() => visibleGraph(data, showOrphans), [data, showOrphans]);
  const counts = useMemo(() => graphCounts(data), [data]);

  const { layoutDone, attach } = useGraphLayout(visible, canvasRef, containerRef);

  const onNodeClick = useCallback((node: GraphNode | null) => {
    window.clearTimeout(clearTimer.current);
    if (node) {
      setSelected(node);
      setCardOpen(true);
      return;
    }
    setCardOpen(false);
    clearTimer.current = window.setTimeout(() => setSelected(null), CARD_CLEAR_DELAY_MS);
  }, []);
  useEffect(() => () => window.clearTimeout(clearTimer.current), []);

  useGraphCanvas(containerRef, canvasRef, onNodeClick, attach);

  const query = useDebouncedValue(filter, FILTER_DEBOUNCE_MS);
  useEffect(() => {
    canvasRef.current?.setQuery(query.trim().toLowerCase());
  }, [query]);

  useEffect(() => {
    canvasRef.current?.setSelected(selected?.id ?? null);
  }, [selected]);

  useEffect(() => {
    const frame = requestAnimationFrame(() => {
      const canvas = canvasRef.current;
      if (!canvas) return;
      canvas.setTheme(readGraphTheme());
      canvas.forceRender();
    });
    return () => cancelAnimationFrame(frame);
  }, [theme]);

  const docParam = new URLSearchParams(location.search).get(PREVIEW_DOC_PARAM);
  useEffect(() => {
    if (docParam) setPreviewPath(docParam);
  }, [docParam]);

  const closePreview = useCallback(() => {
    setPreviewPath(null);
    // A "doc" the page was opened with is not the dialog's to remove; without this a reload would
    // bring back a preview the user closed.
    const { pathname, search } = latestLocation.current;
    if (new URLSearchParams(search).has(PREVIEW_DOC_PARAM)) {
      navigate({ pathname, search: searchWithoutPreviewDoc(search) }, { replace: true });
    }
  }, [latestLocation, navigate]);

  // The selection, its card and the preview name documents of the project that was active; in
  // another project they would open files that are not there.
  const shownProject = useRef(activeProjectId);
  useEffect(() => {
    if (shownProject.current === activeProjectId) return;
    shownProject.current = activeProjectId;
    window.clearTimeout(clearTimer.current);
    setSelected(null);
    setCardOpen(false);
    closePreview();
  }, [activeProjectId, closePreview]);

  const ready = !loading && !error;
  return (
    <div className="doc-graph-page">
      <div className="doc-graph-stage">
        <div ref={containerRef} className="doc-graph-canvas" />
        {loading && <GraphLoadingOverlay />}
        {!loading && error && <GraphErrorOverlay message={error} onRetry={retry} />}
        {ready && !layoutDone && <GraphSimulatingNote />}
        {ready && (
          <GraphControlPanel
            counts={counts}
            filter={filter}
            onFilterChange={setFilter}
            showOrphans={showOrphans}
            onShowOrphansChange={setShowOrphans}
            collapsed={controlsCollapsed}
            onToggleCollapsed={() => setControlsCollapsed((value) => !value)}
          />
        )}
      </div>
      <GraphDetailCard
        node={selected}
        open={cardOpen}
        onClose={() => onNodeClick(null)}
        onOpenInViewer={setPreviewPath}
      />
      <DocumentPreviewModal filePath={previewPath ?? ''} onClose={closePreview} />
    </div>
  );
}
