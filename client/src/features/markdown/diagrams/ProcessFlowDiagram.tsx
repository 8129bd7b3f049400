import '@xyflow/react/dist/base.css';
import {
  Background,
  BackgroundVariant,
  Controls,
  MarkerType,
  ReactFlow,
  useEdgesState,
  useNodesState,
  type DefaultEdgeOptions,
  type Edge,
  type Node,
} from '@xyflow/react';
import { useEffect, useMemo } from 'react';
import { buildFlowLayout, type FlowLayout, type FlowNodeData } from './flowLayout';
import { DiagramFailure, errorMessage } from './DiagramFailure';
import { ExpandDiagramButton } from './ExpandDiagramButton';
import { FlowPlaybar } from './FlowPlaybar';
import { FlowStepEdge } from './FlowStepEdge';
import { ProcessFlowNode } from './ProcessFlowNode';
import { useFlowPlayback } from './useFlowPlayback';
import { useLightbox } from '../lightbox/LightboxContext';

interface ProcessFlowDiagramProps {
  definition: string;
  fullscreen?: boolean;
}

const NODE_TYPES = { processFlowNode: ProcessFlowNode };
// The step edge, with its label where the shared layout put it.
const EDGE_TYPES = { smoothstep: FlowStepEdge };
const FIT_VIEW_OPTIONS = { padding: 0.12, minZoom: 0.4, maxZoom: 1.1 };
const EDGE_OPTIONS: DefaultEdgeOptions = {
  type: 'smoothstep',
  markerEnd: { type: MarkerType.ArrowClosed, width: 16, height: 16 },
  pathOptions: { borderRadius: 14 },
} as DefaultEdgeOptions;
const PRO_OPTIONS = { hideAttribution: true };

type Parsed = { layout: FlowLayout; error: null } | { layout: null; error: string };

function parse(definition: string): Parsed {
  try {
    return { layout: buildFlowLayout(definition), error: null };
  } catch (error) {
    return { layout: null, error: errorMessage(error, 'Unable to parse flow definition.') };
  }
}

export function ProcessFlowDiagram({ definition, fullscreen = false }: ProcessFlowDiagramProps) {
  const parsed = useMemo(() => parse(definition), [definition]);
  if (parsed.error !== null) {
    return <DiagramFailure message={`Flow diagram error: ${parsed.error}`} source={definition} />;
  }
  // A new definition starts a new canvas with its own step and playback.
  return <FlowCanvas key={definition} definition={definition} layout={parsed.layout} fullscreen={fullscreen} />;
}

function FlowCanvas({
  definition,
  layout,
  fullscreen,
}: {
  definition: string;
  layout: FlowLayout;
  fullscreen: boolean;
}) {
  const [nodes, setNodes] = useNodesState<Node<FlowNodeData>>(layout.nodes);
  const [edges, setEdges] = useEdgesState<Edge>(layout.edges);
  const playback = useFlowPlayback(layout.playOrder.length);
  const lightbox = useLightbox();
  const { step } = playback;

  useEffect(() => {
    const position = new Map(layout.playOrder.map((id, index) => [id, index]));
    const current = step === null ? null : layout.playOrder[step];
    setNodes(
      layout.nodes.map((node) => {
        const index = position.get(node.id)!;
        return {
          ...node,
          data: { ...node.data, isActive: step !== null && index === step, isDone: step !== null && index < step },
        };
      }),
    );
    setEdges(
      layout.edges.map((edge) =>
        current !== null && edge.target === current
          ? { ...edge, animated: true, className: `${edge.className} flow-edge--live` }
          : edge,
      ),
    );
  }, [layout, step, setNodes, setEdges]);

  const expand = () =>
    lightbox?.open({
      type: 'node',
      alt: 'Flow diagram',
      node: <ProcessFlowDiagram definition={definition} fullscreen />,
    });

  return (
    <div className={fullscreen ? 'process-flow-diagram process-flow-diagram--fullscreen' : 'process-flow-diagram'}>
      <div className="process-flow-canvas">
        <ReactFlow
          nodes={nodes}
          edges={edges}
          nodeTypes={NODE_TYPES}
          edgeTypes={EDGE_TYPES}
          defaultEdgeOptions={EDGE_OPTIONS}
          fitView
          fitViewOptions={FIT_VIEW_OPTIONS}
          minZoom={0.3}
          maxZoom={1.5}
          nodesDraggable={false}
          nodesConnectable={false}
          elementsSelectable={false}
          proOptions={PRO_OPTIONS}
        >
          <Background variant={BackgroundVariant.Dots} color="var(--border)" gap={22} size={1.2} />
          <Controls showInteractive={false} />
        </ReactFlow>
      </div>
      <FlowPlaybar playback={playback} stepCount={layout.playOrder.length} />
      {lightbox && !fullscreen && <ExpandDiagramButton onClick={expand} />}
    </div>
  );
}
