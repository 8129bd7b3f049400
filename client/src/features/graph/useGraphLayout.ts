import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import type { PixiGraph } from './PixiGraph';
import type { VisibleGraph } from './docGraph';
import type { LayoutReply, LayoutRequest } from './docGraphLayout';
import { startDocGraphWorker } from './startDocGraphWorker';

const FALLBACK_WIDTH = 800;
const FALLBACK_HEIGHT = 600;

export interface GraphLayout {
  layoutDone: boolean;
  /** Hands a graph that waited for the canvas over to it. */
  attach: (canvas: PixiGraph) => void;
}

/** One layout worker per visible graph, streaming positions into the canvas. */
export function useGraphLayout(
  visible: VisibleGraph,
  canvasRef: { current: PixiGraph | null },
  containerRef: RefObject<HTMLElement>,
): GraphLayout {
  const [layoutDone, setLayoutDone] = useState(false);
  const workerRef = useRef<Worker | null>(null);
  const pendingRef = useRef<VisibleGraph | null>(null);

  const start = useCallback(
    (canvas: PixiGraph, graph: VisibleGraph) => {
      const worker = workerRef.current;
      const container = containerRef.current;
      const measuredWidth = container?.clientWidth ?? 0;
      const measuredHeight = container?.clientHeight ?? 0;
      if (measuredWidth > 0 && measuredHeight > 0) canvas.resize(measuredWidth, measuredHeight);
      canvas.setGraph(graph.nodes, graph.edges);
      canvas.setQuery('');
      if (!worker) return;
      const post = (request: LayoutRequest) => worker.postMessage(request);
      canvas.onPinNode = (id, x, y) =>
        x === null || y === null ? post({ type: 'unpin', data: { id } }) : post({ type: 'pin', data: { id, x, y } });
      post({
        type: 'init',
        data: {
          nodeList: graph.nodes.map(({ id, linkCount }) => ({ id, linkCount })),
          linkList: graph.edges.map(({ source, target }) => ({ source, target })),
          width: measuredWidth || FALLBACK_WIDTH,
          height: measuredHeight || FALLBACK_HEIGHT,
        },
      });
    },
    [containerRef],
  );

  useEffect(() => {
    if (visible.nodes.length === 0) {
      setLayoutDone(true);
      pendingRef.current = null;
      // An empty graph leaves nothing of the previous one on the canvas.
      const canvas = canvasRef.current;
      if (canvas) {
        canvas.onPinNode = null;
        canvas.setGraph([], []);
      }
      return undefined;
    }
    setLayoutDone(false);
    workerRef.current?.terminate();
    const worker = startDocGraphWorker();
    workerRef.current = worker;
    let frame = 0;
    worker.onmessage = (event: MessageEvent<LayoutReply>) => {
      const reply = event.data;
      if (reply.type === 'tick') {
        canvasRef.current?.updatePositions(reply.positions);
      } else if (reply.type === 'end') {
        setLayoutDone(true);
        canvasRef.current?.zoomToFit();
        frame = requestAnimationFrame(() => canvasRef.current?.forceRender());
      }
    };
    // A worker that cannot run lays nothing out; the page does not wait for it forever.
    worker.onerror = (event) => {
      console.error('[docGraphWorker]', event.message ?? event);
      setLayoutDone(true);
    };
    const canvas = canvasRef.current;
    if (canvas) start(canvas, visible);
    else pendingRef.current = visible;
    return () => {
      worker.terminate();
      cancelAnimationFrame(frame);
      if (workerRef.current === worker) workerRef.current = null;
      if (pendingRef.current === visible) pendingRef.current = null;
    };
  }, [visible, canvasRef, start]);

  const attach = useCallback(
    (canvas: PixiGraph) => {
      const pending = pendingRef.current;
      pendingRef.current = null;
      if (pending) start(canvas, pending);
    },
    [start],
  );

  return { layoutDone, attach };
}
