// The document graph drawn on a WebGL canvas. Only frames that something marked dirty are drawn.
// The content security policy forbids run-time code evaluation; this companion package gives
// PixiJS shaders that need none.
import '@pixi/unsafe-eval';
import { Container, Graphics, Renderer, Text } from 'pixi.js';
import type { DocGraphEdge, GraphNode } from './docGraph';
import { GRAPH_STYLE, labelAlpha, nodeRadius, type GraphTheme } from './graphStyle';
import { EdgeBatch, NodeBatch, rgb } from './graphBatches';
import { fitView, hasPosition, hitTest, screenToWorld, wheelZoom, type Point } from './graphView';
import { PanCache, onlyPanned, type PanView } from './panCache';

export type NodeClickHandler = (node: GraphNode | null) => void;
/** A null x releases the node. */
export type PinNodeHandler = (id: string, x: number | null, y: number | null) => void;

export interface LabelLook {
  fontSize: number;
  italic: boolean;
  fill: string;
}

/**
 * How another page's graph differs from the document graph: node colours, nodes dimmed by a
 * filter of its own, edges with their own opacity, nodes drawn as rounded squares, label looks.
 * What a variant leaves out looks as in the document graph.
 */
export interface GraphVariant {
  nodeColour?: (node: GraphNode, theme: GraphTheme) => number;
  /** When given, it decides the dimming that hovering would otherwise do. */
  nodeDimmed?: (node: GraphNode) => boolean;
  /** When given, every edge is drawn with this opacity and hovering lights none. */
  edgeAlpha?: (source: GraphNode, target: GraphNode) => number;
  isSquare?: (node: GraphNode) => boolean;
  label?: (node: GraphNode, theme: GraphTheme) => LabelLook;
}

const SQUARE_CORNER = 3;

const DRAG_THRESHOLD = 3;
const LABEL_FONT = 'JetBrains Mono, monospace';
const HALO_OUTER = 0.16;
const HALO_INNER = 0.33;
// A frame slower than this, drawing positions streamed from the layout, makes the next one wait.
const SLOW_FRAME_MS = 50;
// Labels made per frame when zooming in on a crowded part: the rest follow on the next frames.
const LABELS_PER_FRAME = 300;
// Labels kept for nodes that left the screen, so panning back does not make them again.
const LABEL_CACHE = 3000;
// How far off screen (in CSS pixels) a label is still laid out: a label is wider than its node.
const LABEL_MARGIN = 160;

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
  private readonly edgeLayer = new Container();
  private readonly litEdges = new Graphics();
  private readonly nodeLayer = new Container();
  private readonly decorations = new Graphics();
  private readonly labelLayer = new Container();
  private edgeBatch: EdgeBatch | null = null;
  private nodeBatch: NodeBatch | null = null;
  // Node positions as the batches take them, and whether a node has one yet.
  private xs = new Float32Array(0);
  private ys = new Float32Array(0);
  private placed = new Uint8Array(0);
  private lowerLabels: string[] = [];
  // Edge ends as node indices, and each node's edges (offsets into incidentEdges).
  private edgeEnds = new Int32Array(0);
  private incidentStart = new Int32Array(1);
  private incidentEdges = new Int32Array(0);
  private labels = new Map<number, Text>();
  private indexById = new Map<string, number>();
  private positionsChanged = false;
  private lookChanged = true;
  private destroyed = false;
  private variant: GraphVariant = {};
  private readonly panCache: PanCache;
  // When the last frame that drew only new positions began, and how long until the next frame.
  private streamFrameAt = 0;
  private streamFrameCost = 0;
  private measuring = false;
  // The view the last frame showed: a frame that only pans it can move the kept picture.
  private shownView: PanView | null = null;
  private readonly unbind: () => void;

  constructor(
    container: HTMLElement,
    width: number,
    height: number,
    onNodeClick: NodeClickHandler,
    themeColors: GraphTheme,
  ) {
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
    this.panCache = new PanCache(this.renderer);
    this.canvas.style.display = 'block';
    this.canvas.style.width = '100%';
    this.canvas.style.height = '100%';
    container.appendChild(this.canvas);

    this.world.addChild(this.edgeLayer, this.litEdges, this.nodeLayer, this.decorations, this.labelLayer);
    this.stage.addChild(this.world);
    this.placeWorld();
    this.unbind = this.bindPointer();
    this.rafId = requestAnimationFrame(this.loop);
  }

  setGraph(nodes: GraphNode[], edges: DocGraphEdge[]): void {
    this.nodes = nodes;
    this.edges = edges;
    // Filled per node when it is first hovered: sets for every node cost a large graph's first frame.
    this.neighborMap = new Map();
    this.indexById = new Map(nodes.map((node, i) => [node.id, i]));
    this.lowerLabels = nodes.map((node) => node.label.toLowerCase());

    const ends: number[] = [];
    for (const { source, target } of edges) {
      const from = this.indexById.get(source);
      const to = this.indexById.get(target);
      if (from !== undefined && to !== undefined) ends.push(from, to);
    }
    this.edgeEnds = Int32Array.from(ends);
    this.indexIncidentEdges();

    const count = nodes.length;
    this.xs = new Float32Array(count);
    this.ys = new Float32Array(count);
    this.placed = new Uint8Array(count);
    nodes.forEach((node, i) => this.place(i, node));

    this.edgeBatch?.destroy();
    this.nodeBatch?.destroy();
    this.edgeLayer.removeChildren();
    this.nodeLayer.removeChildren();
    this.edgeBatch = new EdgeBatch(this.edgeEnds);
    this.nodeBatch = new NodeBatch(count);
    this.setRadii();
    this.edgeLayer.addChild(this.edgeBatch.mesh);
    this.nodeLayer.addChild(this.nodeBatch.mesh);

    this.labelLayer.removeChildren().forEach((child) => child.destroy());
    this.labels.clear();
    this.positionsChanged = true;
    this.lookChanged = true;
    this.dirty = true;
  }

  /** Packed x, y pairs in node order, copied into the nodes in place. */
  updatePositions(positions: ArrayLike<number>): void {
    const count = Math.min(this.nodes.length, Math.floor(positions.length / 2));
    for (let i = 0; i < count; i += 1) {
      const node = this.nodes[i];
      node.x = positions[2 * i];
      node.y = positions[2 * i + 1];
      this.place(i, node);
    }
    this.positionsChanged = true;
    this.dirty = true;
  }

  setHovered(id: string | null): void {
    if (this.hoveredId === id) return;
    this.hoveredId = id;
    this.lookChanged = true;
    this.dirty = true;
  }

  setSelected(id: string | null): void {
    this.selectedId = id;
    this.lookChanged = true;
    this.dirty = true;
  }

  setQuery(text: string): void {
    this.query = text;
    this.lookChanged = true;
    this.dirty = true;
  }

  forceRender(): void {
    this.dirty = true;
  }

  setVariant(variant: GraphVariant): void {
    this.variant = variant;
    this.labelLayer.removeChildren().forEach((child) => child.destroy());
    this.labels.clear();
    this.setRadii();
    this.lookChanged = true;
    this.dirty = true;
  }

  setTheme(colours: GraphTheme): void {
    this.themeColors = colours;
    this.renderer.background.color = colours.bg;
    for (const [i, label] of this.labels) label.style.fill = this.labelLook(this.nodes[i]).fill;
    this.lookChanged = true;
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
    this.edgeBatch?.destroy();
    this.nodeBatch?.destroy();
    this.panCache.destroy();
    this.stage.destroy({ children: true });
    this.renderer.destroy();
  }

  private readonly loop = (time: number = performance.now()) => {
    if (this.destroyed) return;
    if (this.measuring) {
      this.measuring = false;
      this.streamFrameCost = time - this.streamFrameAt;
    }
    if (this.dirty && this.holdsStreamedPositions(time)) this.panHeld();
    else if (this.dirty) {
      const streamed = this.onlyNewPositions();
      this.dirty = false;
      try {
        this.present();
      } catch (failure) {
        this.dirty = true;
        console.error('[PixiGraph]', failure);
      }
      if (streamed) {
        this.streamFrameAt = time;
        this.measuring = true;
      }
    }
    this.rafId = requestAnimationFrame(this.loop);
  };

  /**
   * Whether a frame that would only draw new positions from the layout waits. Software GL draws a
   * large graph on the same cores the layout runs on, so once such a frame costs more than a few
   * display frames, the next waits as long again: the layout keeps half the time.
   */
  private holdsStreamedPositions(time: number): boolean {
    if (!this.onlyNewPositions() || !this.slowStream()) return false;
    return time - this.streamFrameAt < 2 * this.streamFrameCost;
  }

  // New positions from the layout are all that changed: no look, and no node under the pointer.
  private onlyNewPositions(): boolean {
    return this.positionsChanged && !this.lookChanged && !this.isDragging;
  }

  private slowStream(): boolean {
    return this.streamFrameCost > SLOW_FRAME_MS;
  }

  /** While new positions wait, a pan moves the kept picture of the last ones when it covers the view. */
  private panHeld(): void {
    const view = this.view();
    if (!this.shownView || !onlyPanned(this.shownView, view) || !this.panCache.covers(view)) return;
    this.panCache.show(view);
    this.shownView = view;
  }

  /**
   * Draws the frame. While the scene stays as it was and only the view pans, the picture kept of
   * it is moved instead; the first frame of a pan draws that picture.
   */
  private present(): void {
    const view = this.view();
    const shown = this.shownView;
    this.shownView = view;
    const sceneChanged = this.positionsChanged || this.lookChanged;
    if (sceneChanged) this.panCache.invalidate();
    else if (this.panCache.covers(view)) {
      this.panCache.show(view);
      return;
    }
    // While a slow stream of new positions is panned, they are drawn into the picture too, so that
    // the frames until the next ones can move it.
    const panning =
      !this.lookChanged && (!this.positionsChanged || this.slowStream()) && shown !== null && onlyPanned(shown, view);
    if (!panning) {
      this._draw();
      this.renderer.render(this.stage);
      return;
    }
    const labelsComplete = this._draw(PanCache.margin(view.width, view.height));
    this.panCache.draw(this.stage, this.world, view, this.themeColors.bg);
    // Labels still to be made: the next frame draws the picture again with them.
    if (!labelsComplete) this.panCache.invalidate();
  }

  private placeWorld(): void {
    this.world.position.set(this._cssW / 2 + this.panX, this._cssH / 2 + this.panY);
    this.world.scale.set(this.scale);
  }

  private view(): PanView {
    return { scale: this.scale, panX: this.panX, panY: this.panY, width: this._cssW, height: this._cssH };
  }

  /**
   * Brings the batches up to date with what changed since the last frame; a pan changes none.
   * Labels are placed over the view and `beyond` it; the answer says whether all were made.
   */
  _draw(beyond: { x: number; y: number } = { x: 0, y: 0 }): boolean {
    if (this.positionsChanged) {
      this.edgeBatch?.setPositions(this.xs, this.ys, this.placed);
      this.nodeBatch?.setPositions(this.xs, this.ys);
    }
    if (this.lookChanged || this.positionsChanged) {
      if (this.lookChanged) this.restyle();
      this.drawDecorations();
    }
    this.positionsChanged = false;
    this.lookChanged = false;
    this.nodeBatch?.setPixel(1 / (this.scale * devicePixelRatio()));
    return this.placeLabels(beyond);
  }

  // Ghosts and squares are drawn apart from the batch of discs.
  private drawnApart(node: GraphNode): boolean {
    return Boolean(node.ghost) || Boolean(this.variant.isSquare?.(node));
  }

  private setRadii(): void {
    const batch = this.nodeBatch;
    if (!batch) return;
    this.nodes.forEach((node, i) => {
      batch.radii[i] = this.drawnApart(node) ? 0 : nodeRadius(node.linkCount, node.ghost);
    });
    this.lookChanged = true;
  }

  private nodeColour(node: GraphNode): number {
    const colours = this.themeColors;
    return this.variant.nodeColour?.(node, colours) ?? (node.linkCount === 0 ? colours.orphan : colours.accent);
  }

  private labelLook(node: GraphNode): LabelLook {
    const colours = this.themeColors;
    return (
      this.variant.label?.(node, colours) ?? {
        fontSize: 11,
        italic: Boolean(node.ghost),
        fill: node.ghost ? colours.ghostLabel : colours.label,
      }
    );
  }

  private place(i: number, node: GraphNode): void {
    const shown = hasPosition(node);
    this.placed[i] = shown ? 1 : 0;
    this.xs[i] = shown ? node.x! : 0;
    this.ys[i] = shown ? node.y! : 0;
  }

  private indexIncidentEdges(): void {
    const count = this.nodes.length;
    const ends = this.edgeEnds;
    const start = new Int32Array(count + 1);
    for (let k = 0; k < ends.length; k += 1) start[ends[k] + 1] += 1;
    for (let i = 0; i < count; i += 1) start[i + 1] += start[i];
    const fill = start.slice(0, count);
    const list = new Int32Array(ends.length);
    for (let k = 0; k < ends.length; k += 1) list[fill[ends[k]]++] = k >> 1;
    this.incidentStart = start;
    this.incidentEdges = list;
  }

  /** A node's opacity: dimmed beside the hovered node's neighbourhood and when the query misses it. */
  private opacity(i: number, hoveredIndex: number, neighbours: Set<string> | null): number {
    let opacity = 1;
    if (this.variant.nodeDimmed) {
      if (this.variant.nodeDimmed(this.nodes[i])) opacity = GRAPH_STYLE.DIM;
    } else if (hoveredIndex >= 0 && i !== hoveredIndex && !neighbours?.has(this.nodes[i].id)) {
      opacity = GRAPH_STYLE.DIM;
    }
    if (this.query !== '' && !this.lowerLabels[i].includes(this.query)) opacity = Math.min(opacity, GRAPH_STYLE.DIM);
    return opacity;
  }

  private restyle(): void {
    const colours = this.themeColors;
    const hovered = this.hoveredIndex();
    const neighbours = hovered < 0 ? null : this.neighboursOf(hovered);
    const ownEdgeAlpha = Boolean(this.variant.edgeAlpha);
    this.edgeBatch?.setLook(colours.edge, ownEdgeAlpha ? 0 : hovered >= 0 ? GRAPH_STYLE.DIM : 1);
    const batch = this.nodeBatch;
    if (!batch) return;
    this.nodes.forEach((node, i) => {
      const [r, g, b] = rgb(this.nodeColour(node));
      batch.colours.set([r, g, b, this.drawnApart(node) ? 0 : this.opacity(i, hovered, neighbours)], 4 * i);
    });
    batch.commitLook();
  }

  /** The ids joined to a node by an edge in either direction. */
  private neighboursOf(index: number): Set<string> {
    const id = this.nodes[index].id;
    let joined = this.neighborMap.get(id);
    if (!joined) {
      joined = new Set();
      for (let k = this.incidentStart[index]; k < this.incidentStart[index + 1]; k += 1) {
        const e = this.incidentEdges[k];
        const s = this.edgeEnds[2 * e];
        const t = this.edgeEnds[2 * e + 1];
        joined.add(this.nodes[s === index ? t : s].id);
      }
      this.neighborMap.set(id, joined);
    }
    return joined;
  }

  private hoveredIndex(): number {
    return this.hoveredId === null ? -1 : (this.indexById.get(this.hoveredId) ?? -1);
  }

  /** The few shapes drawn apart from the batches: the hovered node's edges, halos and disc, the selection ring, ghosts. */
  private drawDecorations(): void {
    const colours = this.themeColors;
    const hovered = this.hoveredIndex();
    const neighbours = hovered < 0 ? null : this.neighboursOf(hovered);
    const lit = this.litEdges;
    lit.clear();
    const edgeAlpha = this.variant.edgeAlpha;
    if (edgeAlpha) {
      for (let e = 0; e < this.edgeEnds.length / 2; e += 1) {
        const s = this.edgeEnds[2 * e];
        const t = this.edgeEnds[2 * e + 1];
        if (!this.placed[s] || !this.placed[t]) continue;
        lit.lineStyle(1, colours.edge, edgeAlpha(this.nodes[s], this.nodes[t]));
        lit.moveTo(this.xs[s], this.ys[s]);
        lit.lineTo(this.xs[t], this.ys[t]);
      }
    } else if (hovered >= 0) {
      lit.lineStyle(2, colours.edgeHighlight, 1);
      for (let k = this.incidentStart[hovered]; k < this.incidentStart[hovered + 1]; k += 1) {
        const e = this.incidentEdges[k];
        const s = this.edgeEnds[2 * e];
        const t = this.edgeEnds[2 * e + 1];
        if (!this.placed[s] || !this.placed[t]) continue;
        lit.moveTo(this.xs[s], this.ys[s]);
        lit.lineTo(this.xs[t], this.ys[t]);
      }
    }

    const shapes = this.decorations;
    shapes.clear();
    this.nodes.forEach((node, i) => {
      if (!this.placed[i]) return;
      const isHovered = i === hovered;
      const isSelected = node.id === this.selectedId;
      const square = Boolean(this.variant.isSquare?.(node));
      if (!node.ghost && !square && !isHovered && !isSelected) return;
      const x = this.xs[i];
      const y = this.ys[i];
      const radius = nodeRadius(node.linkCount, node.ghost);
      const alpha = this.opacity(i, hovered, neighbours);
      const colour = this.nodeColour(node);
      const halo = this.variant.nodeColour ? colour : colours.accent;
      const roundRect = (grow: number) =>
        shapes.drawRoundedRect(
          x - radius - grow,
          y - radius - grow,
          2 * (radius + grow),
          2 * (radius + grow),
          SQUARE_CORNER,
        );
      if (square) {
        if (isHovered) {
          shapes.beginFill(colour, HALO_OUTER * alpha);
          roundRect(5);
          shapes.endFill();
        }
        shapes.beginFill(colour, alpha);
        roundRect(0);
        shapes.endFill();
        if (isSelected) {
          shapes.lineStyle(1.5, colours.selectedRing, alpha);
          roundRect(2.5);
          shapes.lineStyle(0);
        }
        return;
      }
      if (node.ghost) {
        if (isHovered)
          shapes
            .beginFill(colours.ghostBorder, HALO_OUTER * alpha)
            .drawCircle(x, y, radius + 5)
            .endFill();
        shapes.lineStyle(1.2, colours.ghostBorder, alpha);
        shapes.beginFill(colours.ghostFill, alpha).drawCircle(x, y, radius).endFill();
        shapes.lineStyle(0);
      } else if (isHovered) {
        shapes
          .beginFill(halo, HALO_OUTER * alpha)
          .drawCircle(x, y, radius + 5)
          .endFill();
        shapes
          .beginFill(halo, HALO_INNER * alpha)
          .drawCircle(x, y, radius + 2)
          .endFill();
        shapes.beginFill(colour, alpha).drawCircle(x, y, radius).endFill();
      }
      if (isSelected) {
        shapes.lineStyle(1.5, colours.selectedRing, alpha);
        shapes.drawCircle(x, y, radius + 2.5);
        shapes.lineStyle(0);
      }
    });
  }

  /**
   * Shows the labels of the nodes on screen (and `beyond` it) once the zoom lets labels show,
   * making them as needed; answers false when some are left for the next frame.
   */
  private placeLabels(beyond: { x: number; y: number }): boolean {
    const textAlpha = labelAlpha(this.scale);
    const hovered = this.hoveredIndex();
    const showAll = textAlpha > 0.01;
    for (const label of this.labels.values()) label.visible = false;
    if (!showAll && hovered < 0) return true;
    const neighbours = hovered < 0 ? null : this.neighboursOf(hovered);
    const topLeft = screenToWorld(this.view(), this._cssW, this._cssH, {
      x: -LABEL_MARGIN - beyond.x,
      y: -LABEL_MARGIN - beyond.y,
    });
    const bottomRight = screenToWorld(this.view(), this._cssW, this._cssH, {
      x: this._cssW + LABEL_MARGIN + beyond.x,
      y: this._cssH + LABEL_MARGIN + beyond.y,
    });
    let made = 0;
    let left = false;
    const show = (i: number) => {
      if (!this.placed[i]) return;
      const x = this.xs[i];
      const y = this.ys[i];
      if (x < topLeft.x || x > bottomRight.x || y < topLeft.y || y > bottomRight.y) return;
      let label = this.labels.get(i);
      if (!label) {
        if (made >= LABELS_PER_FRAME) {
          this.dirty = true;
          left = true;
          return;
        }
        made += 1;
        label = this.makeLabel(this.nodes[i]);
        this.labels.set(i, label);
        this.labelLayer.addChild(label);
      }
      const node = this.nodes[i];
      const isHovered = i === hovered;
      label.visible = true;
      label.alpha = this.opacity(i, hovered, neighbours) * (isHovered ? 1 : textAlpha);
      label.position.set(x, y + nodeRadius(node.linkCount, node.ghost) + 2);
      label.scale.set(1 / this.scale);
    };
    if (showAll) for (let i = 0; i < this.nodes.length; i += 1) show(i);
    else show(hovered);
    if (this.labels.size > LABEL_CACHE) this.dropHiddenLabels();
    return !left;
  }

  private makeLabel(node: GraphNode): Text {
    const look = this.labelLook(node);
    const text = new Text(node.ghost ? `?${node.label}` : node.label, {
      fontFamily: LABEL_FONT,
      fontSize: look.fontSize,
      fontStyle: look.italic ? 'italic' : 'normal',
      fill: look.fill,
    });
    text.resolution = devicePixelRatio();
    text.anchor.set(0.5, 0);
    return text;
  }

  private dropHiddenLabels(): void {
    for (const [i, label] of this.labels) {
      if (label.visible) continue;
      this.labelLayer.removeChild(label);
      label.destroy();
      this.labels.delete(i);
    }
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
          const index = this.indexById.get(this.dragNode.id);
          if (index !== undefined) this.place(index, this.dragNode);
          this.positionsChanged = true;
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
