import { useEffect, type RefObject } from 'react';
import type { NodeClickHandler, PixiGraph } from './PixiGraph';
import { useLatest } from '../../shared/useLatest';
import { readGraphTheme } from './graphStyle';

const SIZE_LOOK_INTERVAL_MS = 500;
const SIZE_LOOKS = 20;

type PixiGraphClass = typeof PixiGraph;

// The WebGL renderer is a chunk of its own, fetched when the graph page first needs a canvas.
let loadingCanvasClass: Promise<PixiGraphClass> | null = null;
function loadCanvasClass(): Promise<PixiGraphClass> {
  loadingCanvasClass ??= import('./PixiGraph').then((module) => module.PixiGraph);
  loadingCanvasClass.catch(() => {
    loadingCanvasClass = null;
  });
  return loadingCanvasClass;
}

/**
 * Creates the canvas once the container first has a size, keeps it sized to the container and
 * destroys it when the page goes.
 */
export function useGraphCanvas(
  containerRef: RefObject<HTMLElement>,
  canvasRef: { current: PixiGraph | null },
  onNodeClick: NodeClickHandler,
  onCreated: (canvas: PixiGraph) => void,
): void {
  const click = useLatest(onNodeClick);
  const created = useLatest(onCreated);

  useEffect(() => {
    const container = containerRef.current;
    if (!container) return undefined;
    let frame = 0;
    let timer = 0;
    let looks = 0;
    let disposed = false;
    let CanvasClass: PixiGraphClass | null = null;
    // The size to create the canvas with once its class has arrived.
    let knownSize: { width: number; height: number } | null = null;

    const build = ({ width, height }: { width: number; height: number }) => {
      if (!CanvasClass || canvasRef.current) return;
      try {
        canvasRef.current = new CanvasClass(container, width, height, (node) => click.current(node), readGraphTheme());
      } catch (failure) {
        console.error('[PixiGraph]', failure);
        return;
      }
      created.current(canvasRef.current);
    };

    const create = (width: number, height: number): boolean => {
      if (canvasRef.current || knownSize) return true;
      if (!(width > 0 && height > 0)) return false;
      knownSize = { width, height };
      build(knownSize);
      return true;
    };

    loadCanvasClass().then(
      (loaded) => {
        if (disposed) return;
        CanvasClass = loaded;
        if (knownSize) build(knownSize);
      },
      (failure) => console.error('[PixiGraph]', failure),
    );

    if (!create(container.offsetWidth, container.offsetHeight)) {
      frame = requestAnimationFrame(() => {
        if (create(container.clientWidth, container.clientHeight)) return;
        timer = window.setInterval(() => {
          looks += 1;
          if (create(container.offsetWidth, container.offsetHeight) || looks >= SIZE_LOOKS) window.clearInterval(timer);
        }, SIZE_LOOK_INTERVAL_MS);
      });
    }

    const observer =
      typeof ResizeObserver === 'undefined'
        ? null
        : new ResizeObserver((entries) => {
            const box = entries[entries.length - 1]?.contentRect;
            if (!box || !(box.width > 0 && box.height > 0)) return;
            if (canvasRef.current) canvasRef.current.resize(box.width, box.height);
            else if (knownSize) knownSize = { width: box.width, height: box.height };
            else create(box.width, box.height);
          });
    observer?.observe(container);

    return () => {
      disposed = true;
      cancelAnimationFrame(frame);
      window.clearInterval(timer);
      observer?.disconnect();
      canvasRef.current?.destroy();
      canvasRef.current = null;
    };
  }, [containerRef, canvasRef, click, created]);
}
