import { Handle, Position, type Node, type NodeProps } from '@xyflow/react';
import type { FlowNodeData } from './flowLayout';

const SIDES = [
  ['left', Position.Left],
  ['right', Position.Right],
  ['top', Position.Top],
  ['bottom', Position.Bottom],
] as const;

export function ProcessFlowNode({ data }: NodeProps<Node<FlowNodeData>>) {
  const state = data.isActive ? ' flow-node--active' : data.isDone ? ' flow-node--done' : '';
  return (
    <div className={`flow-node${state}`}>
      {SIDES.map(([id, position]) => (
        <Handle
          key={`t-${id}`}
          type="target"
          id={id}
          position={position}
          className="flow-handle"
          isConnectable={false}
        />
      ))}
      {SIDES.map(([id, position]) => (
        <Handle
          key={`s-${id}`}
          type="source"
          id={id}
          position={position}
          className="flow-handle"
          isConnectable={false}
        />
      ))}
      {/* Text, never markup. */}
      {data.label}
    </div>
  );
}
