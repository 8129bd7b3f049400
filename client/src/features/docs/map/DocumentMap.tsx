import { ListTree, PanelRightClose, PanelRightOpen } from 'lucide-react';
import { useRef, useState, type RefObject } from 'react';
import { useHeadingMap } from './useHeadingMap';
import type { HeadingEntry, HeadingNode } from '../../markdown/headings/headings';
import { DocumentFindBox, type FindMatch } from '../../find/DocumentFindBox';
import { HeadingTreeRows } from './HeadingTreeRows';
import { WindowedHeadingRows } from './WindowedHeadingRows';

// A map of more headings than this draws only the rows in view.
const WINDOWED_MAP_HEADINGS = 400;

export interface DocumentMapProps {
  headings: HeadingEntry[];
  activeHeadingId: string;
  isCollapsed: boolean;
  onToggleCollapsed: () => void;
  onJumpToHeading: (id: string) => void;
  // Find in document; the box is shown when the page wires it.
  searchQuery?: string;
  onSearchQueryChange?: (text: string) => void;
  searchMatches?: FindMatch[];
  activeMatchIndex?: number;
  onSelectMatch?: (index: number) => void;
  onStepMatch?: (direction: 1 | -1) => void;
  searchInputRef?: RefObject<HTMLInputElement>;
}

export function DocumentMap({
  headings,
  activeHeadingId,
  isCollapsed,
  onToggleCollapsed,
  onJumpToHeading,
  searchQuery = '',
  onSearchQueryChange,
  searchMatches = [],
  activeMatchIndex = 0,
  onSelectMatch,
  onStepMatch,
  searchInputRef,
}: DocumentMapProps) {
  const map = useHeadingMap(headings);
  const { tree } = map;
  // Every branch opens again whenever the headings change. Worked out once per tree: the map
  // draws again at every change of the active heading, and a long map's rows follow this set.
  const allOpen = map.branches;
  const [toggled, setToggled] = useState<{ tree: HeadingNode[]; ids: Set<string> } | null>(null);
  const expandedIds = toggled?.tree === tree ? toggled.ids : allOpen;
  const toggle = (id: string) => {
    const ids = new Set(expandedIds);
    if (ids.has(id)) ids.delete(id);
    else ids.add(id);
    setToggled({ tree, ids });
  };

  const scrollerRef = useRef<HTMLElement>(null);
  const rowProps = { nodes: tree, activeHeadingId, expandedIds, onToggle: toggle, onJump: onJumpToHeading };

  const toggleLabel = isCollapsed ? 'Expand document map' : 'Collapse document map';
  const ToggleIcon = isCollapsed ? PanelRightOpen : PanelRightClose;

  return (
    <aside
      ref={scrollerRef}
      className={`markdown-document-map${isCollapsed ? ' markdown-document-map--collapsed' : ''}`}
    >
      <div className="document-map-header">
        {!isCollapsed && (
          <div className="document-map-title">
            <ListTree size={15} aria-hidden />
            <div>
              <div className="document-map-caption">Document map</div>
              <div className="document-map-count">{map.headings.length} headings</div>
            </div>
          </div>
        )}
        <button
          type="button"
          className="document-map-toggle"
          aria-label={toggleLabel}
          title={toggleLabel}
          onClick={onToggleCollapsed}
        >
          <ToggleIcon size={15} aria-hidden />
        </button>
      </div>
      {!isCollapsed && onSearchQueryChange && (
        <DocumentFindBox
          query={searchQuery}
          onQueryChange={onSearchQueryChange}
          matches={searchMatches}
          activeIndex={activeMatchIndex}
          onSelectMatch={onSelectMatch}
          onStepMatch={onStepMatch}
          inputRef={searchInputRef}
        />
      )}
      {!isCollapsed &&
        (tree.length === 0 ? (
          <p className="document-map-empty">No headings found in this document.</p>
        ) : (
          <nav className="document-map-tree" aria-label="Document map">
            {map.headings.length > WINDOWED_MAP_HEADINGS ? (
              <WindowedHeadingRows
                {...rowProps}
                openRows={expandedIds === allOpen ? map.openRows : undefined}
                scrollerRef={scrollerRef}
              />
            ) : (
              <HeadingTreeRows {...rowProps} />
            )}
          </nav>
        ))}
    </aside>
  );
}
