import { ChevronDown, ChevronRight } from 'lucide-react';
import type { HeadingNode } from '../../markdown/headings/headings';

interface HeadingMapRowProps {
  node: HeadingNode;
  open: boolean;
  active: boolean;
  onToggle: (id: string) => void;
  onJump: (id: string) => void;
}

/** One heading's row in the document map: its branch button and its link. */
export function HeadingMapRow({ node, open, active, onToggle, onJump }: HeadingMapRowProps) {
  const hasChildren = node.children.length > 0;
  const Chevron = open ? ChevronDown : ChevronRight;
  return (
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
  );
}
