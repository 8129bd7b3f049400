import { useCallback, useEffect, useMemo, useRef, type ReactNode } from 'react';
import type { GraphVariant, PixiGraph } from '../../graph/PixiGraph';
import { useDebouncedValue } from '../../../shared/useDebouncedValue';
import { useTheme } from '../../../shared/theme/useTheme';
import type { GraphNode, VisibleGraph } from '../../graph/docGraph';
import { readGraphTheme } from '../../graph/graphStyle';
import { GraphSimulatingNote } from '../../graph/GraphOverlays';
import { useGraphCanvas } from '../../graph/useGraphCanvas';
import { useGraphLayout } from '../../graph/useGraphLayout';
import '../../graph/DocGraphPage.css';

const FILTER_DEBOUNCE_MS = 120;

interface DashboardGraphStageProps {
  graph: VisibleGraph;
  variant: GraphVariant;
  filter: string;
  loading: boolean;
  error: string | null;
  onNodeClick: (node: GraphNode | null) => void;
  children?: ReactNode;
}

// The Document Graph page's canvas and layout worker, drawn with another page's look.
export function DashboardGraphStage({
  graph,
  variant,
  filter,
  loading,
  error,
  onNodeClick,
  children,
}: DashboardGraphStageProps) {
  const { theme } = useTheme();
  const containerRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<PixiGraph | null>(null);
  const { layoutDone, attach } = useGraphLayout(graph, canvasRef, containerRef);
  const latestVariant = useRef(variant);
  latestVariant.current = variant;

  const created = useCallback(
    (canvas: PixiGraph) => {
      canvas.setVariant(latestVariant.current);
      attach(canvas);
    },
    [attach],
  );
  useGraphCanvas(containerRef, canvasRef, onNodeClick, created);

  useEffect(() => {
    canvasRef.current?.setVariant(variant);
  }, [variant]);

  const query = useDebouncedValue(filter, FILTER_DEBOUNCE_MS);
  useEffect(() => {
    canvasRef.current?.setQuery(query.trim().toLowerCase());
  }, [query]);

  useEffect(() => {
    const frame = requestAnimationFrame(() => {
      canvasRef.current?.setTheme(readGraphTheme());
      canvasRef.current?.forceRender();
    });
    return () => cancelAnimationFrame(frame);
  }, [theme]);

  const ready = useMemo(() => !loading && !error, [loading, error]);
  return (
    <div className="doc-graph-stage">
      <div ref={containerRef} className="doc-graph-canvas" />
      {loading && (
        <div className="doc-graph-overlay" role="status">
          <div className="spinner" aria-label="Loading graph" />
        </div>
      )}
      {!loading && error && (
        <div className="doc-graph-overlay" role="alert">
          <p className="server-error">Error: {error}</p>
        </div>
      )}
      {ready && !layoutDone && <GraphSimulatingNote />}
      {ready && children}
    </div>
  );
}
