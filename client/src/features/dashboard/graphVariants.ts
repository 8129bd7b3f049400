import type { GraphVariant } from '../graph/PixiGraph';
import type { GraphNode } from '../graph/docGraph';
import { FILE_NODE_COLOR, statusNodeColor, type DashboardGraphNode } from './featureGraph';

function dashboardNode(node: GraphNode): DashboardGraphNode {
  return node as DashboardGraphNode;
}

// Nodes coloured by status; a status filter dims the others and shows only the edges it touches.
export function featureGraphVariant(statusFilter: string | null): GraphVariant {
  return {
    nodeColour: (node) => statusNodeColor(dashboardNode(node).status),
    nodeDimmed: statusFilter === null ? undefined : (node) => dashboardNode(node).status !== statusFilter,
    edgeAlpha:
      statusFilter === null
        ? undefined
        : (source, target) =>
            dashboardNode(source).status === statusFilter || dashboardNode(target).status === statusFilter ? 0.7 : 0.03,
  };
}

// Files are blue rounded squares with smaller italic labels; features are discs by status.
export const FILE_GRAPH_VARIANT: GraphVariant = {
  nodeColour: (node) =>
    dashboardNode(node).nodeType === 'file' ? FILE_NODE_COLOR : statusNodeColor(dashboardNode(node).status),
  isSquare: (node) => dashboardNode(node).nodeType === 'file',
  label: (node, theme) =>
    dashboardNode(node).nodeType === 'file'
      ? { fontSize: 10, italic: true, fill: theme.secondaryLabel }
      : { fontSize: 11, italic: false, fill: theme.label },
};
