import { useMemo } from 'react';
import { useProgressiveCount } from '../../hooks/useProgressiveCount';
import type { HeadingNode } from '../../lib/headings';
import { HeadingTreeRow } from './HeadingTreeRow';

// A long document has thousands of headings side by side: the first rows come at once, the rest
// in pieces after them, so that the map never holds the page's thread for long.
const FIRST_ROWS = 100;

interface HeadingTreeRowsProps {
  nodes: HeadingNode[];
  activeHeadingId: string;
  expandedIds: ReadonlySet<string>;
  onToggle: (id: string) => void;
  onJump: (id: string) => void;
}

/** The rows of headings at one level. */
export function HeadingTreeRows({ nodes, activeHeadingId, expandedIds, onToggle, onJump }: HeadingTreeRowsProps) {
  const sizes = useMemo(() => nodes.map(() => 1), [nodes]);
  const shown = useProgressiveCount(sizes, FIRST_ROWS, nodes, true);
  return (
    <>
      {nodes.slice(0, shown).map((child) => (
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
}
