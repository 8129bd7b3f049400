// The canvas's view arithmetic: world and screen coordinates, hit testing, wheel zoom and
// framing. A world point (x, y) sits at (W/2 + panX + s·x, H/2 + panY + s·y) on the canvas.
import { hitRadius } from './graphStyle';
import type { GraphNode } from './docGraph';

export interface ViewState {
  scale: number;
  panX: number;
  panY: number;
}

export interface Point {
  x: number;
  y: number;
}

export const MIN_ZOOM = 0.15;
export const MAX_ZOOM = 10;
export const MAX_FIT_ZOOM = 2.5;
const WHEEL_IN = 1.1;
const WHEEL_OUT = 0.9;

type Positioned = GraphNode & { x: number; y: number };

export function hasPosition(node: GraphNode): node is Positioned {
  return typeof node.x === 'number' && typeof node.y === 'number' && Number.isFinite(node.x) && Number.isFinite(node.y);
}

export function worldToScreen(view: ViewState, width: number, height: number, point: Point): Point {
  return { x: width / 2 + view.panX + view.scale * point.x, y: height / 2 + view.panY + view.scale * point.y };
}

export function screenToWorld(view: ViewState, width: number, height: number, point: Point): Point {
  return { x: (point.x - width / 2 - view.panX) / view.scale, y: (point.y - height / 2 - view.panY) / view.scale };
}

/** The node under a world point; the one drawn last (on top) wins. */
export function hitTest(nodes: readonly GraphNode[], point: Point): GraphNode | null {
  for (let i = nodes.length - 1; i >= 0; i -= 1) {
    const node = nodes[i];
    if (!hasPosition(node)) continue;
    const radius = hitRadius(node.linkCount, node.ghost);
    if (Math.hypot(node.x - point.x, node.y - point.y) <= radius) return node;
  }
  return null;
}

/** One wheel step, keeping the world point under the pointer where it is. */
export function wheelZoom(view: ViewState, width: number, height: number, deltaY: number, pointer: Point): ViewState {
  const factor = deltaY < 0 ? WHEEL_IN : WHEEL_OUT;
  const scale = Math.min(Math.max(view.scale * factor, MIN_ZOOM), MAX_ZOOM);
  const anchor = screenToWorld(view, width, height, pointer);
  return {
    scale,
    panX: pointer.x - width / 2 - scale * anchor.x,
    panY: pointer.y - height / 2 - scale * anchor.y,
  };
}

/** The view that frames the positioned nodes (the connected ones when there are two or more). */
export function fitView(nodes: readonly GraphNode[], width: number, height: number, margin = 80): ViewState | null {
  const positioned = nodes.filter(hasPosition);
  if (positioned.length === 0) return null;
  const connected = positioned.filter((node) => node.linkCount > 0);
  const framed = connected.length >= 2 ? connected : positioned;
  const xs = framed.map((node) => node.x);
  const ys = framed.map((node) => node.y);
  const left = Math.min(...xs);
  const right = Math.max(...xs);
  const top = Math.min(...ys);
  const bottom = Math.max(...ys);
  const boxWidth = right - left || 1;
  const boxHeight = bottom - top || 1;
  const scale = Math.max(
    Math.min((width - 2 * margin) / boxWidth, (height - 2 * margin) / boxHeight, MAX_FIT_ZOOM),
    MIN_ZOOM,
  );
  return { scale, panX: (-(left + right) / 2) * scale, panY: (-(top + bottom) / 2) * scale };
}
