import type { DocGraphEdge, GraphNode } from '../graph/docGraph';
import { arrayOf, asRecord, textList } from './collections';
import type { Feature } from './serverTypes';

/** A node of the feature or file graph, drawn by the document graph's canvas. */
export interface DashboardGraphNode extends GraphNode {
  status: string;
  nodeType: 'feature' | 'file';
}

export interface DashboardGraph {
  nodes: DashboardGraphNode[];
  edges: DocGraphEdge[];
}

// Edges run from a dependency to the feature that needs it; unlisted dependencies draw nothing.
export function buildFeatureGraph(features: readonly Feature[]): DashboardGraph {
  const nodes = new Map<string, DashboardGraphNode>(
    features.map((feature) => [
      feature.id,
      {
        id: feature.id,
        label: feature.name || feature.id,
        dir: '',
        status: feature.status ?? '',
        linkCount: 0,
        nodeType: 'feature',
      },
    ]),
  );
  const edges: DocGraphEdge[] = [];
  for (const feature of features) {
    for (const dependency of textList(feature.dependencies)) {
      const from = nodes.get(dependency);
      const to = nodes.get(feature.id);
      if (!from || !to) continue;
      from.linkCount += 1;
      to.linkCount += 1;
      edges.push({ source: dependency, target: feature.id });
    }
  }
  return { nodes: [...nodes.values()], edges };
}

export interface FileGraphCounts {
  files: number;
  features: number;
}

export function buildFileGraph(
  answer: unknown,
  features: readonly Feature[],
): DashboardGraph & { counts: FileGraphCounts } {
  const record = asRecord(answer);
  const listed = new Map(features.map((feature) => [feature.id, feature]));
  const nodes = new Map<string, DashboardGraphNode>();
  const counts: FileGraphCounts = { files: 0, features: 0 };
  for (const entry of arrayOf<unknown>(record?.nodes)) {
    const node = asRecord(entry);
    if (!node || typeof node.id !== 'string' || nodes.has(node.id)) continue;
    const nodeType = node.type === 'file' ? 'file' : 'feature';
    if (nodeType === 'file') counts.files += 1;
    else counts.features += 1;
    const feature = listed.get(node.id);
    const label = feature?.name || (typeof node.label === 'string' && node.label) || node.id;
    const status = feature?.status ?? (typeof node.status === 'string' ? node.status : '');
    nodes.set(node.id, { id: node.id, nodeType, label, dir: '', status, linkCount: 0 });
  }
  const edges: DocGraphEdge[] = [];
  for (const entry of arrayOf<unknown>(record?.edges)) {
    const edge = asRecord(entry);
    if (!edge || typeof edge.source !== 'string' || typeof edge.target !== 'string') continue;
    const source = nodes.get(edge.source);
    const target = nodes.get(edge.target);
    if (source) source.linkCount += 1;
    if (target) target.linkCount += 1;
    if (source && target) edges.push({ source: edge.source, target: edge.target });
  }
  return { nodes: [...nodes.values()], edges, counts };
}

export const STATUS_NODE_COLORS: Record<string, number> = {
  done: 0x22c55e,
  'in-progress': 0xf59e0b,
  'not-started': 0x4b5563,
  fail: 0xef4444,
};
export const OTHER_STATUS_COLOR = 0x52525b;
export const FILE_NODE_COLOR = 0x3b82f6;

export function statusNodeColor(status: string): number {
  return Object.hasOwn(STATUS_NODE_COLORS, status) ? STATUS_NODE_COLORS[status] : OTHER_STATUS_COLOR;
}

// With a status filter, nodes of other statuses dim and edges show only where an end matches.
export function statusFilterEdgeAlpha(
  filter: string | null,
  sourceStatus: string,
  targetStatus: string,
): number | null {
  if (filter === null) return null;
  return sourceStatus === filter || targetStatus === filter ? 0.7 : 0.03;
}
