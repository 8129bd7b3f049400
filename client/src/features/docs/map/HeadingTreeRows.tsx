import { memo, useMemo } from 'react';
import { useProgressiveCount } from '../../../shared/useProgressiveCount';
import type { HeadingNode } from '../../markdown/headings/headings';
import { HeadingMapRow } from './HeadingMapRow';

// A long document has thousands of headings side by side: the first rows come at once, the rest
// in pieces after them, so that the map never holds the page's thread for long.
const FIRST_ROWS = 100;
// Rows go into the page in blocks that render once: a new piece, or a new active heading, costs
// the blocks it touches, not every row already shown.
const BLOCK_ROWS = 100;

interface HeadingTreeRowProps {
  node: HeadingNode;
  activeHeadingId: string;
  expandedIds: ReadonlySet<string>;
  onToggle: (id: string) => void;
  onJump: (id: string) => void;
}

interface HeadingTreeRowsProps {
  nodes: HeadingNode[];
  activeHeadingId: string;
  expandedIds: ReadonlySet<string>;
  onToggle: (id: string) => void;
  onJump: (id: string) => void;
}

interface Block {
  nodes: HeadingNode[];
  ids: Set<string>;
}

function collectIds(nodes: readonly HeadingNode[], ids: Set<string>): Set<string> {
  for (const node of nodes) {
    ids.add(node.id);
    collectIds(node.children, ids);
  }
  return ids;
}

const RowBlock = memo(function RowBlock({
  nodes,
  activeHeadingId,
  expandedIds,
  onToggle,
  onJump,
}: HeadingTreeRowsProps) {
  return (
    <>
      {nodes.map((child) => (
        <HeadingTreeRow
          key={child.id}
          node={child}
          activeHeadingId={activeHeadingId}
          expandedIds={expandedIds}
          onToggle={onToggle}
          onJump={onJump}
        />
      ))}
    </>
  );
});

/** The rows of headings at one level. */
export function HeadingTreeRows({ nodes, activeHeadingId, expandedIds, onToggle, onJump }: HeadingTreeRowsProps) {
  const blocks = useMemo(() => {
    const cut: Block[] = [];
    for (let start = 0; start < nodes.length; start += BLOCK_ROWS) {
      const part = nodes.slice(start, start + BLOCK_ROWS);
      cut.push({ nodes: part, ids: collectIds(part, new Set()) });
    }
    return cut;
  }, [nodes]);
  const sizes = useMemo(() => blocks.map((block) => block.nodes.length), [blocks]);
  const shown = useProgressiveCount(sizes, FIRST_ROWS, nodes, true);
  return (
    <>
      {blocks.slice(0, shown).map((block) => (
        <RowBlock
          key={block.nodes[0].id}
          nodes={block.nodes}
          // Only the block that holds the active heading has to mark it.
          activeHeadingId={block.ids.has(activeHeadingId) ? activeHeadingId : ''}
          expandedIds={expandedIds}
          onToggle={onToggle}
          onJump={onJump}
        />
      ))}
    </>
  );
}

// Rows that stay as they were skip the render when more rows join them.
export const HeadingTreeRow = memo(function HeadingTreeRow({
  node,
  activeHeadingId,
  expandedIds,
  onToggle,
  onJump,
}: HeadingTreeRowProps) {
  const open = node.children.length > 0 && expandedIds.has(node.id);
  return (
    <div className="document-map-node">
      <HeadingMapRow node={node} open={open} active={node.id === activeHeadingId} onToggle={onToggle} onJump={onJump} />
      {open && (
        <div className="document-map-children">
          <HeadingTreeRows
            nodes={node.children}
            activeHeadingId={activeHeadingId}
            expandedIds={expandedIds}
            onToggle={onToggle}
            onJump={onJump}
          />
        </div>
      )}
    </div>
  );
});
