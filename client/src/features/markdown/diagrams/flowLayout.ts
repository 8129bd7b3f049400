// Layout of the "flow" block language: ranks from a breadth-first walk raised to the longest path,
// laid out in rows that snake back and forth. The live diagram and the export draw the same layout.

export const CHAR_WIDTH = 7.4;
export const NODE_PADDING_X = 32;
export const MIN_NODE_WIDTH = 110;
export const MAX_NODE_WIDTH = 220;
export const NODE_BASE_HEIGHT = 22;
export const NODE_LINE_HEIGHT = 18;
export const MIN_SNAKE_COLUMNS = 4;
export const COLUMN_GAP = 70;
export const ROW_HEIGHT = 200;
export const STACK_SPACING = 110;
export const HANDLE_BOX_HEIGHT = 44;
export const FLOW_PLAY_INTERVAL_MS = 1500;
// An edge label's box, as the export draws it (6 per character plus 10, 18 high).
export const EDGE_LABEL_CHAR_WIDTH = 6;
export const EDGE_LABEL_PADDING = 10;
export const EDGE_LABEL_HEIGHT = 18;
const EDGE_LABEL_GAP = 4;

export type FlowHandle = 'left' | 'right' | 'top' | 'bottom';

export interface FlowNodeData extends Record<string, unknown> {
  label: string;
  isActive: boolean;
  isDone: boolean;
}

export interface FlowNode {
  id: string;
  type: 'processFlowNode';
  position: { x: number; y: number };
  width: number;
  height: number;
  data: FlowNodeData;
}

export interface FlowEdge {
  id: string;
  source: string;
  target: string;
  sourceHandle: FlowHandle;
  targetHandle: FlowHandle;
  label?: string;
  type: 'smoothstep';
  animated: boolean;
  data: FlowEdgeData;
  className: string;
}

export interface FlowEdgeData extends Record<string, unknown> {
  isBackEdge: boolean;
  /**
   * A labelled edge's label, moved from the midpoint of its two handles so that it clears the
   * labels before it (an edge and its back edge share that midpoint).
   */
  labelOffset?: { x: number; y: number };
}

export interface FlowBox {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface FlowLayout {
  nodes: FlowNode[];
  edges: FlowEdge[];
  playOrder: string[];
}

interface ParsedEdge {
  source: string;
  target: string;
  label: string;
}

/** The midpoint of a box side, where an edge's handle sits. */
export function handleAnchor(box: FlowBox, side: string): [number, number] {
  if (side === 'right') return [box.x + box.width, box.y + box.height / 2];
  if (side === 'left') return [box.x, box.y + box.height / 2];
  if (side === 'top') return [box.x + box.width / 2, box.y];
  return [box.x + box.width / 2, box.y + box.height];
}

/** The box of an edge label of `characters` characters centred on (cx, cy). */
export function edgeLabelBox(characters: number, cx: number, cy: number): FlowBox {
  const width = EDGE_LABEL_CHAR_WIDTH * characters + EDGE_LABEL_PADDING;
  return { x: cx - width / 2, y: cy - EDGE_LABEL_HEIGHT / 2, width, height: EDGE_LABEL_HEIGHT };
}

const overlaps = (a: FlowBox, b: FlowBox) =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// Each label stays at its midpoint unless it would cover an earlier one; it then moves up or
// down by whole label heights, the nearest free place first. The escaped length is the export's
// measure and the larger one, so a place free there is free in the page too.
function placeEdgeLabels(edges: FlowEdge[], nodes: FlowNode[]) {
  const boxes = new Map(nodes.map((node) => [node.id, { ...node.position, width: node.width, height: node.height }]));
  const placed: FlowBox[] = [];
  const step = EDGE_LABEL_HEIGHT + EDGE_LABEL_GAP;
  for (const edge of edges) {
    if (!edge.label) continue;
    const [x1, y1] = handleAnchor(boxes.get(edge.source)!, edge.sourceHandle);
    const [x2, y2] = handleAnchor(boxes.get(edge.target)!, edge.targetHandle);
    const characters = escapedLength(edge.label);
    let offset = 0;
    for (
      let k = 1;
      placed.some((box) => overlaps(box, edgeLabelBox(characters, (x1 + x2) / 2, (y1 + y2) / 2 + offset)));
      k += 1
    ) {
      offset = (k % 2 === 1 ? -1 : 1) * Math.ceil(k / 2) * step;
    }
    placed.push(edgeLabelBox(characters, (x1 + x2) / 2, (y1 + y2) / 2 + offset));
    edge.data.labelOffset = { x: 0, y: offset };
  }
}

function escapedLength(text: string): number {
  let length = text.length;
  for (const character of text) {
    if (character === '&') length += 4;
    else if (character === '<' || character === '>') length += 3;
    else if (character === '"') length += 5;
    else if (character === "'") length += 4;
  }
  return length;
}

export function normalizeFlowId(text: string): string {
  const id = text
    .trim()
    .replace(/\s+/g, '-')
    .replace(/[^A-Za-z0-9_-]/g, '');
  return id || 'node';
}

function parseNodeText(text: string): { id: string; label: string } {
  const trimmed = text.trim();
  const labelled = /^([^[]+)\[([^\]]*)\]$/.exec(trimmed);
  if (labelled) return { id: normalizeFlowId(labelled[1]), label: labelled[2].trim() };
  return { id: normalizeFlowId(trimmed), label: trimmed };
}

const ARROW = /-->(?:\|([^|]*)\|)?/g;

function parseDefinition(definition: string): { labels: Map<string, string>; edges: ParsedEdge[] } {
  const labels = new Map<string, string>();
  const edges: ParsedEdge[] = [];
  const declare = (text: string): string | null => {
    if (text.trim() === '') return null;
    const { id, label } = parseNodeText(text);
    if (!labels.has(id)) labels.set(id, label);
    return id;
  };
  for (const rawLine of definition.split('\n')) {
    const line = rawLine.trim();
    if (line === '' || line.startsWith('#')) continue;
    if (!line.includes('-->')) {
      declare(line);
      continue;
    }
    const texts: string[] = [];
    const arrowLabels: string[] = [];
    let from = 0;
    for (const match of line.matchAll(ARROW)) {
      texts.push(line.slice(from, match.index));
      arrowLabels.push((match[1] ?? '').trim());
      from = match.index + match[0].length;
    }
    texts.push(line.slice(from));
    const ids = texts.map(declare);
    arrowLabels.forEach((label, i) => {
      const source = ids[i];
      const target = ids[i + 1];
      if (source !== null && target !== null) edges.push({ source, target, label });
    });
  }
  return { labels, edges };
}

function nodeSize(label: string): { width: number; height: number } {
  const w = Array.from(label).length * CHAR_WIDTH + NODE_PADDING_X;
  const width = Math.min(MAX_NODE_WIDTH, Math.max(MIN_NODE_WIDTH, w));
  const lines = Math.max(1, Math.ceil(w / (MAX_NODE_WIDTH - NODE_PADDING_X)));
  return { width, height: NODE_BASE_HEIGHT + NODE_LINE_HEIGHT * lines };
}

const pairKey = (source: string, target: string) => `${source}\u0000${target}`;

function findBackEdges(order: string[], roots: string[], successors: Map<string, string[]>): Set<string> {
  const back = new Set<string>();
  const colour = new Map<string, 'stack' | 'done'>();
  // Iterative, so that a long chain cannot exhaust the call stack.
  const visit = (start: string) => {
    const stack: Array<{ id: string; next: number }> = [{ id: start, next: 0 }];
    colour.set(start, 'stack');
    while (stack.length > 0) {
      const frame = stack[stack.length - 1];
      const list = successors.get(frame.id) ?? [];
      if (frame.next >= list.length) {
        colour.set(frame.id, 'done');
        stack.pop();
        continue;
      }
      const target = list[frame.next++];
      const state = colour.get(target);
      if (state === 'stack') back.add(pairKey(frame.id, target));
      else if (state === undefined) {
        colour.set(target, 'stack');
        stack.push({ id: target, next: 0 });
      }
    }
  };
  for (const id of [...roots, ...order]) if (!colour.has(id)) visit(id);
  return back;
}

export function buildFlowLayout(definition: string): FlowLayout {
  const { labels, edges } = parseDefinition(definition);
  const ids = [...labels.keys()];
  if (ids.length === 0) throw new Error('No nodes found in flow definition.');

  const successors = new Map<string, string[]>(ids.map((id) => [id, []]));
  const inDegree = new Map<string, number>(ids.map((id) => [id, 0]));
  for (const edge of edges) {
    successors.get(edge.source)!.push(edge.target);
    inDegree.set(edge.target, inDegree.get(edge.target)! + 1);
  }
  const zeroIn = ids.filter((id) => inDegree.get(id) === 0);
  const roots = zeroIn.length > 0 ? zeroIn : [ids[0]];

  const rank = new Map<string, number>();
  const bfsOrder: string[] = [];
  for (const root of roots) rank.set(root, 0);
  const queue = [...roots];
  for (let head = 0; head < queue.length; head++) {
    const id = queue[head];
    bfsOrder.push(id);
    for (const next of successors.get(id)!) {
      if (rank.has(next)) continue;
      rank.set(next, rank.get(id)! + 1);
      queue.push(next);
    }
  }
  const rankedOrder = [...bfsOrder];
  let highest = Math.max(...rank.values());
  for (const id of ids) {
    if (rank.has(id)) continue;
    highest += 1;
    rank.set(id, highest);
    rankedOrder.push(id);
  }

  const backEdges = findBackEdges(ids, roots, successors);
  const forward = edges.filter((edge) => !backEdges.has(pairKey(edge.source, edge.target)));
  for (let pass = 0; pass < ids.length; pass++) {
    let changed = false;
    for (const { source, target } of forward) {
      const raised = rank.get(source)! + 1;
      if (rank.get(target)! < raised) {
        rank.set(target, raised);
        changed = true;
      }
    }
    if (!changed) break;
  }

  const byRank = new Map<number, string[]>();
  for (const id of rankedOrder) {
    const r = rank.get(id)!;
    const group = byRank.get(r);
    if (group) group.push(id);
    else byRank.set(r, [id]);
  }
  const rankCount = byRank.size;
  const columns =
    rankCount <= MIN_SNAKE_COLUMNS ? rankCount : Math.max(MIN_SNAKE_COLUMNS, Math.ceil(Math.sqrt(1.6 * rankCount)));
  const sizes = new Map(ids.map((id) => [id, nodeSize(labels.get(id)!)]));
  const pitch = Math.max(...[...sizes.values()].map((size) => size.width)) + COLUMN_GAP;

  const positions = new Map<string, { x: number; y: number }>();
  for (const [r, group] of byRank) {
    const row = Math.floor(r / columns);
    const column = r % columns;
    const slot = row % 2 === 0 ? column : columns - 1 - column;
    const base = row * ROW_HEIGHT;
    group.forEach((id, i) => {
      positions.set(id, { x: slot * pitch, y: base + i * STACK_SPACING - ((group.length - 1) * STACK_SPACING) / 2 });
    });
  }

  const nodes: FlowNode[] = ids.map((id) => ({
    id,
    type: 'processFlowNode',
    position: positions.get(id)!,
    width: Math.round(sizes.get(id)!.width),
    height: Math.round(sizes.get(id)!.height),
    data: { label: labels.get(id)!, isActive: false, isDone: false },
  }));

  const seen = new Set<string>();
  const flowEdges: FlowEdge[] = [];
  for (const edge of edges) {
    const key = pairKey(edge.source, edge.target);
    if (seen.has(key)) continue;
    seen.add(key);
    const from = positions.get(edge.source)!;
    const to = positions.get(edge.target)!;
    const dx = to.x - (from.x + sizes.get(edge.source)!.width);
    const dy = to.y - from.y;
    let sourceHandle: FlowHandle;
    let targetHandle: FlowHandle;
    if (Math.abs(dx) >= Math.abs(dy)) [sourceHandle, targetHandle] = dx >= 0 ? ['right', 'left'] : ['left', 'right'];
    else [sourceHandle, targetHandle] = dy >= 0 ? ['bottom', 'top'] : ['top', 'bottom'];
    const isBackEdge = backEdges.has(key);
    flowEdges.push({
      id: `e${flowEdges.length}-${edge.source}-${edge.target}`,
      source: edge.source,
      target: edge.target,
      sourceHandle,
      targetHandle,
      ...(edge.label ? { label: edge.label } : {}),
      type: 'smoothstep',
      animated: false,
      data: { isBackEdge },
      className: isBackEdge ? 'flow-edge flow-edge--back' : 'flow-edge',
    });
  }

  placeEdgeLabels(flowEdges, nodes);
  const inBfs = new Set(bfsOrder);
  const playOrder = [...bfsOrder, ...ids.filter((id) => !inBfs.has(id))];
  return { nodes, edges: flowEdges, playOrder };
}
