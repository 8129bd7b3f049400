// The link graph of a project's Markdown documents, as the backend answers it and as the page
// holds it.

export interface DocGraphNode {
  id: string;
  label: string;
  dir: string;
  linkCount: number;
}

export interface DocGraphEdge {
  source: string;
  target: string;
}

export interface DocGraph {
  nodes: DocGraphNode[];
  edges: DocGraphEdge[];
}

/** A node on the canvas: positions arrive from the layout; a ghost stands for a missing file. */
export interface GraphNode extends DocGraphNode {
  x?: number;
  y?: number;
  ghost?: boolean;
}

export interface VisibleGraph {
  nodes: GraphNode[];
  edges: DocGraphEdge[];
}

export interface GraphCounts {
  docs: number;
  links: number;
  orphans: number;
  ghosts: number;
}

export const EMPTY_DOC_GRAPH: DocGraph = { nodes: [], edges: [] };

/** The answer's body as a graph; anything without the two arrays counts as empty. */
export function docGraphFromBody(body: unknown): DocGraph {
  if (body === null || typeof body !== 'object') return EMPTY_DOC_GRAPH;
  const { nodes, edges } = body as Partial<DocGraph>;
  return { nodes: Array.isArray(nodes) ? nodes : [], edges: Array.isArray(edges) ? edges : [] };
}

/** Fresh node objects (the layout writes positions into them) and the edges between them. */
export function visibleGraph(data: DocGraph | null, showOrphans: boolean): VisibleGraph {
  if (!data) return { nodes: [], edges: [] };
  const nodes = data.nodes
    .filter((node) => showOrphans || node.linkCount > 0)
    .map((node) => ({ ...node }) as GraphNode);
  const ids = new Set(nodes.map((node) => node.id));
  const edges = data.edges.filter((edge) => ids.has(edge.source) && ids.has(edge.target));
  return { nodes, edges };
}

/** Counts of the whole loaded graph, whatever the page shows of it. */
export function graphCounts(data: DocGraph | null): GraphCounts {
  const nodes: GraphNode[] = data?.nodes ?? [];
  const docs = nodes.filter((node) => !node.ghost);
  return {
    docs: docs.length,
    links: data?.edges.length ?? 0,
    orphans: docs.filter((node) => node.linkCount === 0).length,
    ghosts: nodes.length - docs.length,
  };
}
