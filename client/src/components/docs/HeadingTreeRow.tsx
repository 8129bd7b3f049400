import { ChevronDown, ChevronRight } from 'lucide-react';
import { memo } from 'react';
import type { HeadingNode } from '../../lib/headings';
import { HeadingTreeRows } from './HeadingTreeRows';

interface HeadingTreeRowProps {
  node: HeadingNode;
  activeHeadingId: string;
  expandedIds: ReadonlySet<string>;
  onToggle: (id: string) => void;
  onJump: (id: string) => void;
}

// Rows that stay as they were skip the render when more rows join them.
export const HeadingTreeRow = memo(function HeadingTreeRow({
  node,
  activeHeadingId,
  expandedIds,
  onToggle,
  onJump,
}: HeadingTreeRowProps) {
  const hasChildren = node.children.length > 0;
  const open = hasChildren && expandedIds.has(node.id);
  const active = node.id === activeHeadingId;
  const Chevron = open ? ChevronDown : ChevronRight;
  return (
    <div className="document-map-node">
      <div className="document-map-row">
        {hasChildren ? (
          <button
            type="button"
            className="document-map-branch"
            aria-label={`${open ? 'Collapse' : 'Expand'} ${node.text}`}
            aria-expanded={open}
            onClick={() => onToggle(node.id)}
          >
            <Chevron size={12} aria-hidden />
          </button>
        ) : (
          <button type="button" className="document-map-branch document-map-bullet" disabled aria-hidden tabIndex={-1} />
        )}
        <a
          href={`#${node.id}`}
          className={`document-map-link document-map-link--level-${Math.min(node.level, 3)}${active ? ' document-map-link--active' : ''}`}
          aria-current={active ? 'location' : undefined}
          onClick={(event) => {
            // The page scrolls and sets the hash without a new history entry.
            event.preventDefault();
            onJump(node.id);
          }}
        >
          {node.text}
        </a>
      </div>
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
