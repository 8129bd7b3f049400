import { useEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { useMeasuredRows } from '../../../shared/useMeasuredRows';
import type { MapRow } from '../../markdown/headings/headingMap';
import type { HeadingNode } from '../../markdown/headings/headings';
import { HeadingMapRow } from './HeadingMapRow';

// A row of one line; rows of longer headings are measured as they are drawn.
const ROW_ESTIMATE = 22;
// Before the map's view is known every row counts as in view: this many are drawn meanwhile.
const ROWS_BEFORE_VIEW = 100;
// Each level further in, as the nested rows of a short map are.
const LEVEL_INDENT = 24;

function flatRows(
  nodes: readonly HeadingNode[],
  expandedIds: ReadonlySet<string>,
  depth = 0,
  into: MapRow[] = [],
): MapRow[] {
  for (const node of nodes) {
    into.push({ node, depth });
    if (node.children.length > 0 && expandedIds.has(node.id)) flatRows(node.children, expandedIds, depth + 1, into);
  }
  return into;
}

interface WindowedHeadingRowsProps {
  nodes: HeadingNode[];
  activeHeadingId: string;
  expandedIds: ReadonlySet<string>;
  onToggle: (id: string) => void;
  onJump: (id: string) => void;
  /** The rows with every branch open, when every branch is: made along with the tree. */
  openRows?: MapRow[];
  /** The element that scrolls the map. */
  scrollerRef: RefObject<HTMLElement>;
}

/** The map of a document with many headings: its open rows in one list, only those in view drawn. */
export function WindowedHeadingRows({
  nodes,
  activeHeadingId,
  expandedIds,
  onToggle,
  onJump,
  openRows,
  scrollerRef,
}: WindowedHeadingRowsProps) {
  const rows = useMemo(() => openRows ?? flatRows(nodes, expandedIds), [openRows, nodes, expandedIds]);
  const listRef = useRef<HTMLDivElement>(null);
  const drawn = useMeasuredRows({
    scrollerRef,
    listRef,
    count: rows.length,
    estimate: ROW_ESTIMATE,
    indexAttribute: 'data-map-row',
    // The map follows the reader's scroll only as the short map does: not at all.
    keptInView: rows.length,
    rows,
  });
  // The view is known after the first drawing; until then a few rows stand for the rest.
  const [settled, setSettled] = useState(false);
  useEffect(() => {
    const frame = window.requestAnimationFrame(() => setSettled(true));
    return () => window.cancelAnimationFrame(frame);
  }, []);
  const last = settled ? drawn.last : Math.min(drawn.last, drawn.first + ROWS_BEFORE_VIEW - 1);
  const after = drawn.after + (drawn.last - last) * ROW_ESTIMATE;
  return (
    <div ref={listRef} style={{ paddingTop: drawn.before, paddingBottom: after }}>
      {rows.slice(drawn.first, last + 1).map(({ node, depth }, offset) => (
        <div
          key={node.id}
          className={`document-map-node${depth > 0 ? ' document-map-node--nested' : ''}`}
          data-map-row={drawn.first + offset}
          style={depth > 0 ? { marginLeft: depth * LEVEL_INDENT - 10 } : undefined}
        >
          <HeadingMapRow
            node={node}
            open={node.children.length > 0 && expandedIds.has(node.id)}
            active={node.id === activeHeadingId}
            onToggle={onToggle}
            onJump={onJump}
          />
        </div>
      ))}
    </div>
  );
}
