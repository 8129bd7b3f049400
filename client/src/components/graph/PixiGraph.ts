// The document graph drawn on a WebGL canvas. Only frames that something marked dirty are drawn.
// The content security policy forbids run-time code evaluation; this companion package gives
// PixiJS shaders that need none.
import '@pixi/unsafe-eval';
import { Container, Graphics, Renderer, Text } from 'pixi.js';
import type { DocGraphEdge, GraphNode } from '../../lib/docGraph';
import { GRAPH_STYLE, labelAlpha, nodeRadius, type GraphTheme } from '../../lib/graphStyle';
import { fitView, hasPosition, hitTest, screenToWorld, wheelZoom, type Point } from './graphView';

export type NodeClickHandler = (node: GraphNode | null) => void;
/** A null x releases the node. */
export type PinNodeHandler = (id: string, x: number | null, y: number | null) => void;

const DRAG_THRESHOLD = 3;
const LABEL_FONT = 'JetBrains Mono, monospace';
const HALO_OUTER = 0.16;
const HALO_INNER = 0.33;

function devicePixelRatio(): number {
  return typeof window !== 'undefined' && window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
}

export class PixiGraph {
  onNodeClick: NodeClickHandler;
  themeColors: GraphTheme;
  nodes: GraphNode[] = [];
  edges: DocGraphEdge[] = [];
  hoveredId: string | null = null;
  selectedId: string | null = null;
  query = '';
  neighborMap = new Map<string, Set<string>>();
  dirty = true;
  rafId = 0;
  scale = 1;
  panX = 0;
  panY = 0;
  isPanning = false;
  panStart: { x: number; y: number; panX: number; panY: number } | null = null;
  dragNode: GraphNode | null = null;
  isDragging = false;
  dragStartPos: Point | null = null;
  onPinNode: PinNodeHandler | null = null;
  _cssW: number;
  _cssH: number;

  private readonly renderer: Renderer;
  private readonly canvas: HTMLCanvasElement;
  private readonly stage = new Container();
  private readonly world = new Container();
  private readonly edgeGraphics = new Graphics();
  private readonly nodeLayer = new Container();
  private readonly labelLayer = new Container();
  private nodeGraphics: Graphics[] = [];
  private labels: Text[] = [];
  private indexById = new Map<string, number>();
  private destroyed = false;
  private readonly unbind: () => void;

  constructor(container: HTMLElement, width: number, height: number, onNodeClick: NodeClickHandler, themeColors: GraphTheme) {
    this.onNodeClick = onNodeClick;
    this.themeColors = themeColors;
    this._cssW = width;
    this._cssH = height;
    this.renderer = new Renderer({
      width,
      height,
      background: themeColors.bg,
      antialias: true,
      resolution: devicePixelRatio(),
      autoDensity: true,
    });
    this.canvas = this.renderer.view as HTMLCanvasElement;
    this.canvas.style.display = 'block';
    this.canvas.style.width = '100%';
    this.canvas.style.height = '100%';
    container.appendChild(this.canvas);

    this.world.addChild(this.edgeGraphics, this.nodeLayer, this.labelLayer);
    this.stage.addChild(this.world);
    this.placeWorld();
    this.unbind = this.bindPointer();
    this.rafId = requestAnimationFrame(this.loop);
  }

  setGraph(nodes: GraphNode[], edges: DocGraphEdge[]): void {
    this.nodes = nodes;
    this.edges = edges;
    this.neighborMap = new Map(nodes.map((node) => [node.id, new Set<string>()]));
    for (const { source, target } of edges) {
      this.neighborMap.get(source)?.add(target);
      this.neighborMap.get(target)?.add(source);
    }
    this.indexById = new Map(nodes.map((node, i) => [node.id, i]));

    this.nodeLayer.removeChildren().forEach((child) => child.destroy());
    this.labelLayer.removeChildren().forEach((child) => child.destroy());
    this.nodeGraphics = nodes.map(() => new Graphics());
    this.labels = nodes.map((node) => {
      const text = new Text(node.ghost ? `?${node.label}` : node.label, {
        fontFamily: LABEL_FONT,
        fontSize: 11,
        fontStyle: node.ghost ? 'italic' : 'normal',
        fill: node.ghost ? this.themeColors.ghostLabel : this.themeColors.label,
      });
      text.resolution = devicePixelRatio();
      text.anchor.set(0.5, 0);
      text.visible = false;
      return text;
    });
    if (this.nodeGraphics.length > 0) this.nodeLayer.addChild(...this.nodeGraphics);
    if (this.labels.length > 0) this.labelLayer.addChild(...this.labels);
    this.dirty = true;
  }

  /** Packed x, y pairs in node order, copied into the nodes in place. */
  updatePositions(positions: ArrayLike<number>): void {
    const count = Math.min(this.nodes.length, Math.floor(positions.length / 2));
    for (let i = 0; i < count; i += 1) {
      this.nodes[i].x = positions[2 * i];
      this.nodes[i].y = positions[2 * i + 1];
    }
    this.dirty = true;
  }

  setHovered(id: string | null): void {
    if (this.hoveredId === id) return;
    this.hoveredId = id;
    this.dirty = true;
  }

  setSelected(id: string | null): void {
    this.selectedId = id;
    this.dirty = true;
  }

  setQuery(text: string): void {
    this.query = text;
    this.dirty = true;
  }

  forceRender(): void {
    this.dirty = true;
  }

  setTheme(colours: GraphTheme): void {
    this.themeColors = colours;
    this.renderer.background.color = colours.bg;
    this.nodes.forEach((node, i) => {
      this.labels[i].style.fill = node.ghost ? colours.ghostLabel : colours.label;
    });
    this.dirty = true;
  }

  resize(width: number, height: number): void {
    this.renderer.resize(width, height);
    this._cssW = width;
    this._cssH = height;
    this.canvas.style.width = '100%';
    this.canvas.style.height = '100%';
    this.placeWorld();
    this.dirty = true;
  }

  zoomToFit(margin = 80): void {
    const view = fitView(this.nodes, this._cssW, this._cssH, margin);
    if (!view) return;
    this.scale = view.scale;
    this.panX = view.panX;
    this.panY = view.panY;
    this.placeWorld();
    this.dirty = true;
  }

  destroy(): void {
    if (this.destroyed) return;
    this.destroyed = true;
    cancelAnimationFrame(this.rafId);
    this.unbind();
    this.canvas.remove();
    this.stage.destroy({ children: true });
    this.renderer.destroy();
  }

  private readonly loop = () => {
    if (this.destroyed) return;
    if (this.dirty) {
      this.dirty = false;
      try {
        this._draw();
        this.renderer.render(this.stage);
      } catch (failure) {
        this.dirty = true;
        console.error('[PixiGraph]', failure);
      }
    }
    this.rafId = requestAnimationFrame(this.loop);
  };

  private placeWorld(): void {
    this.world.position.set(this._cssW / 2 + this.panX, this._cssH / 2 + this.panY);
    this.world.scale.set(this.scale);
  }

  private view() {
    return { scale: this.scale, panX: this.panX, panY: this.panY };
  }

  _draw(): void {
    const colours = this.themeColors;
    const query = this.query;
    const hovered = this.hoveredId;
    const neighbours = hovered === null ? null : this.neighborMap.get(hovered) ?? null;
    const textAlpha = labelAlpha(this.scale);

    const edges = this.edgeGraphics;
    edges.clear();
    for (const { source, target } of this.edges) {
      const from = this.nodeAt(source);
      const to = this.nodeAt(target);
      if (!from || !to || !hasPosition(from) || !hasPosition(to)) continue;
      const lit = hovered !== null && (source === hovered || target === hovered);
      if (lit) edges.lineStyle(2, colours.edgeHighlight, 1);
      else edges.lineStyle(1, colours.edge, hovered !== null ? GRAPH_STYLE.DIM : 1);
      edges.moveTo(from.x, from.y);
      edges.lineTo(to.x, to.y);
    }

    this.nodes.forEach((node, i) => {
      const graphics = this.nodeGraphics[i];
      const label = this.labels[i];
      graphics.clear();
      if (!hasPosition(node)) {
        label.visible = false;
        return;
      }
      const radius = nodeRadius(node.linkCount, node.ghost);
      const isHovered = node.id === hovered;
      let opacity = 1;
      if (hovered !== null && !isHovered && !neighbours?.has(node.id)) opacity = GRAPH_STYLE.DIM;
      if (query !== '' && !node.label.toLowerCase().includes(query)) opacity = Math.min(opacity, GRAPH_STYLE.DIM);
      graphics.alpha = opacity;

      if (node.ghost) {
        if (isHovered) graphics.beginFill(colours.ghostBorder, HALO_OUTER).drawCircle(node.x, node.y, radius + 5).endFill();
        graphics.lineStyle(1.2, colours.ghostBorder, 1);
        graphics.beginFill(colours.ghostFill, 1).drawCircle(node.x, node.y, radius).endFill();
        graphics.lineStyle(0);
      } else {
        const colour = node.linkCount === 0 ? colours.orphan : colours.accent;
        if (isHovered) {
          graphics.beginFill(colours.accent, HALO_OUTER).drawCircle(node.x, node.y, radius + 5).endFill();
          graphics.beginFill(colours.accent, HALO_INNER).drawCircle(node.x, node.y, radius + 2).endFill();
        }
        graphics.beginFill(colour, 1).drawCircle(node.x, node.y, radius).endFill();
      }
      if (node.id === this.selectedId) {
        graphics.lineStyle(1.5, colours.selectedRing, 1);
        graphics.drawCircle(node.x, node.y, radius + 2.5);
        graphics.lineStyle(0);
      }

      label.visible = textAlpha > 0.01 || isHovered;
      label.alpha = opacity * (isHovered ? 1 : textAlpha);
      label.position.set(node.x, node.y + radius + 2);
      label.scale.set(1 / this.scale);
    });
  }

  private nodeAt(id: string): GraphNode | undefined {
    const index = this.indexById.get(id);
    return index === undefined ? undefined : this.nodes[index];
  }

  private pointerPoint(event: MouseEvent): Point {
    const rect = this.canvas.getBoundingClientRect();
    return { x: event.clientX - rect.left, y: event.clientY - rect.top };
  }

  private nodeUnder(point: Point): GraphNode | null {
    return hitTest(this.nodes, screenToWorld(this.view(), this._cssW, this._cssH, point));
  }

  private bindPointer(): () => void {
    const canvas = this.canvas;

    const onMove = (event: PointerEvent) => {
      const point = this.pointerPoint(event);
      const over = this.nodeUnder(point);
      this.setHovered(over?.id ?? null);
      canvas.style.cursor = over ? 'pointer' : 'default';

      if (this.dragNode && this.dragStartPos) {
        const moved = Math.hypot(point.x - this.dragStartPos.x, point.y - this.dragStartPos.y);
        if (!this.isDragging && moved > DRAG_THRESHOLD) this.isDragging = true;
        if (this.isDragging) {
          const world = screenToWorld(this.view(), this._cssW, this._cssH, point);
          this.dragNode.x = world.x;
          this.dragNode.y = world.y;
          this.onPinNode?.(this.dragNode.id, world.x, world.y);
          this.dirty = true;
        }
      } else if (this.isPanning && this.panStart) {
        this.panX = this.panStart.panX + (point.x - this.panStart.x);
        this.panY = this.panStart.panY + (point.y - this.panStart.y);
        this.placeWorld();
        this.dirty = true;
      }
    };

    const onDown = (event: PointerEvent) => {
      if (event.button !== 0) return;
      const point = this.pointerPoint(event);
      const over = this.nodeUnder(point);
      if (over) {
        this.dragNode = over;
        this.isDragging = false;
        this.dragStartPos = point;
      } else {
        this.isPanning = true;
        this.panStart = { x: point.x, y: point.y, panX: this.panX, panY: this.panY };
      }
      try {
        canvas.setPointerCapture(event.pointerId);
      } catch {
        // A pointer that is already gone cannot be captured; the gesture still works.
      }
    };

    const onUp = (event: PointerEvent) => {
      if (event.button !== 0) return;
      const point = this.pointerPoint(event);
      if (this.dragNode) {
        if (this.isDragging) this.onPinNode?.(this.dragNode.id, null, null);
        else this.onNodeClick(this.dragNode);
      } else if (this.isPanning && this.panStart) {
        const moved = Math.hypot(point.x - this.panStart.x, point.y - this.panStart.y);
        if (moved < DRAG_THRESHOLD) this.onNodeClick(null);
      } else {
        this.onNodeClick(null);
      }
      this.dragNode = null;
      this.isDragging = false;
      this.dragStartPos = null;
      this.isPanning = false;
      this.panStart = null;
    };

    const onLeave = () => this.setHovered(null);

    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      const next = wheelZoom(this.view(), this._cssW, this._cssH, event.deltaY, this.pointerPoint(event));
      this.scale = next.scale;
      this.panX = next.panX;
      this.panY = next.panY;
      this.placeWorld();
      this.dirty = true;
    };

    canvas.addEventListener('pointermove', onMove);
    canvas.addEventListener('pointerdown', onDown);
    canvas.addEventListener('pointerup', onUp);
    canvas.addEventListener('pointerleave', onLeave);
    canvas.addEventListener('wheel', onWheel, { passive: false });
    return () => {
      canvas.removeEventListener('pointermove', onMove);
      canvas.removeEventListener('pointerdown', onDown);
      canvas.removeEventListener('pointerup', onUp);
      canvas.removeEventListener('pointerleave', onLeave);
      canvas.removeEventListener('wheel', onWheel);
    };
  }
}
