import { ArrowDown, ArrowUp, ArrowUpDown } from 'lucide-react';
import type { PointerEvent } from 'react';
import type { TableColumn } from './CsvTableRow';

interface CsvTableHeaderCellProps {
  title: string;
  column: TableColumn;
  direction: 'asc' | 'desc' | null;
  onSort: () => void;
  onResizeStart: (event: PointerEvent<HTMLElement>) => void;
  onResizeReset: () => void;
}

const SORT_STATE = { asc: 'ascending', desc: 'descending' } as const;

export function CsvTableHeaderCell({
  title,
  column,
  direction,
  onSort,
  onResizeStart,
  onResizeReset,
}: CsvTableHeaderCellProps) {
  const arrow =
    direction === 'asc' ? (
      <ArrowUp size={12} />
    ) : direction === 'desc' ? (
      <ArrowDown size={12} />
    ) : (
      <ArrowUpDown size={12} opacity={0.35} />
    );
  return (
    <div
      role="columnheader"
      className="csv-table-header"
      aria-sort={direction ? SORT_STATE[direction] : 'none'}
      style={{ position: 'relative', width: column.width, flex: 'none', boxSizing: 'border-box' }}
    >
      <button
        type="button"
        title={`${title} — click to sort`}
        onClick={onSort}
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 4,
          justifyContent: column.numeric ? 'flex-end' : 'flex-start',
          background: 'none',
          border: 'none',
          color: 'inherit',
          cursor: 'pointer',
        }}
      >
        <span style={{ overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>{title}</span>
        <span style={{ flex: 'none', display: 'inline-flex' }}>{arrow}</span>
      </button>
      <span
        className="csv-table-resize"
        style={{ zIndex: 1 }}
        onPointerDown={onResizeStart}
        onDoubleClick={onResizeReset}
      />
    </div>
  );
}
