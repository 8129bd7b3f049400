// A delimited text file as a table: header toggle, filter, sort, column widths, and only the rows
// in view drawn.
import {
  useDeferredValue,
  useEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type PointerEvent as ReactPointerEvent,
  type RefObject,
} from 'react';
import { foldCase } from './codeViewer';
import {
  DELIMITER_NAMES,
  TABLE_HEADER_HEIGHT,
  TABLE_OVERSCAN,
  TABLE_ROW_HEIGHT,
  columnTitles,
  defaultColumnWidths,
  isNumericColumn,
  parseDelimited,
  rowSearchText,
  sniffDelimiter,
  sortTableRows,
  type SortState,
  type TableRow,
} from './csvTable';
import { CsvTableHeaderCell } from './CsvTableHeaderCell';
import { CsvTableRow, type TableColumn } from './CsvTableRow';
import { useViewportHeight } from './useViewportHeight';
import { TOOL_INPUT_STYLE } from './viewerStyles';

export interface CsvTableStats {
  rows: number;
  columns: number;
  shown: number;
}

interface CsvTableProps {
  content: string;
  fileName: string;
  filterInputRef?: RefObject<HTMLInputElement>;
  onStatsChange?: (stats: CsvTableStats) => void;
}

const MIN_DRAGGED_WIDTH = 40;

const VIEW_STYLE: CSSProperties = { display: 'flex', flexDirection: 'column', flex: 1, minHeight: 0 };
const TOOLBAR_STYLE: CSSProperties = {
  display: 'flex',
  alignItems: 'center',
  gap: 14,
  padding: '8px 12px',
  borderBottom: '1px solid var(--border)',
  fontSize: 12.5,
  color: 'var(--text-secondary)',
  flex: 'none',
};
const STATUS_STYLE: CSSProperties = {
  marginLeft: 'auto',
  color: 'var(--text-muted)',
  fontSize: 12,
  whiteSpace: 'nowrap',
};
const EMPTY_STYLE: CSSProperties = { padding: 20, color: 'var(--text-muted)', position: 'sticky', left: 0 };

function nextSort(sort: SortState, column: number): SortState {
  if (!sort || sort.column !== column) return { column, direction: 'asc' };
  return sort.direction === 'asc' ? { column, direction: 'desc' } : null;
}

export function CsvTable({ content, fileName, filterInputRef, onStatsChange }: CsvTableProps) {
  const [header, setHeader] = useState(true);
  const [sort, setSort] = useState<SortState>(null);
  const [filter, setFilter] = useState('');
  const [scrollTop, setScrollTop] = useState(0);
  const [widthOverrides, setWidthOverrides] = useState<ReadonlyMap<number, number>>(new Map());
  const scrollRef = useRef<HTMLDivElement>(null);
  const viewport = useViewportHeight(scrollRef);

  const delimiter = useMemo(() => sniffDelimiter(content, fileName), [content, fileName]);
  const parsed = useMemo(() => parseDelimited(content, delimiter), [content, delimiter]);
  const columnCount = useMemo(() => parsed.reduce((most, row) => Math.max(most, row.length), 0), [parsed]);
  const headers = useMemo(() => columnTitles(parsed[0], columnCount, header), [parsed, columnCount, header]);
  const dataRows = useMemo<TableRow[]>(
    () => (header ? parsed.slice(1) : parsed).map((cells, index) => ({ cells, number: index + 1 })),
    [parsed, header],
  );
  const numeric = useMemo(() => {
    const cells = dataRows.map((row) => row.cells);
    return Array.from({ length: columnCount }, (_, column) => isNumericColumn(cells, column));
  }, [dataRows, columnCount]);
  const defaultWidths = useMemo(
    () =>
      defaultColumnWidths(
        headers,
        dataRows.slice(0, 300).map((row) => row.cells),
        columnCount,
      ),
    [headers, dataRows, columnCount],
  );
  const columns = useMemo<TableColumn[]>(
    () =>
      defaultWidths.map((width, index) => ({
        index,
        width: widthOverrides.get(index) ?? width,
        numeric: numeric[index],
      })),
    [defaultWidths, widthOverrides, numeric],
  );

  const deferredFilter = useDeferredValue(filter);
  const query = foldCase(deferredFilter.trim());
  const filtering = query !== '';
  // The rows' folded texts, made on the first filter and kept while the rows stay the same.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- new rows start an empty cache
  const searchCache = useMemo<{ texts: string[] | null }>(() => ({ texts: null }), [dataRows]);
  // Filtering keeps the order, so the sorted list is filtered rather than sorted again per keystroke.
  const sorted = useMemo(
    () => (sort ? sortTableRows(dataRows, sort.column, sort.direction === 'desc', numeric[sort.column]) : dataRows),
    [dataRows, sort, numeric],
  );
  const shown = useMemo(() => {
    if (!filtering) return sorted;
    searchCache.texts ??= dataRows.map(rowSearchText);
    const texts = searchCache.texts;
    return sorted.filter((row) => texts[row.number - 1].includes(query));
  }, [sorted, filtering, query, searchCache, dataRows]);

  // Made soon after the table shows, so the first keystroke of a filter does not wait for it.
  useEffect(() => {
    const timer = window.setTimeout(() => {
      searchCache.texts ??= dataRows.map(rowSearchText);
    }, 300);
    return () => window.clearTimeout(timer);
  }, [searchCache, dataRows]);

  useEffect(() => {
    onStatsChange?.({ rows: dataRows.length, columns: columnCount, shown: shown.length });
  }, [onStatsChange, dataRows.length, columnCount, shown.length]);

  useEffect(() => {
    if (scrollRef.current) scrollRef.current.scrollTop = 0;
    setScrollTop(0);
  }, [query, sort, header]);

  const startResize = (column: number, event: ReactPointerEvent<HTMLElement>) => {
    event.preventDefault();
    event.stopPropagation();
    const startX = event.clientX;
    const startWidth = columns[column].width;
    const onMove = (move: PointerEvent) => {
      const width = Math.max(MIN_DRAGGED_WIDTH, startWidth + move.clientX - startX);
      setWidthOverrides((old) => new Map(old).set(column, width));
    };
    const onUp = () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
    };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
  };
  const resetWidth = (column: number) =>
    setWidthOverrides((old) => {
      const next = new Map(old);
      next.delete(column);
      return next;
    });

  const gutterWidth = Math.max(3, String(dataRows.length).length) * 8 + 20;
  const tableWidth = gutterWidth + columns.reduce((sum, column) => sum + column.width, 0);
  const first = Math.max(0, Math.floor(scrollTop / TABLE_ROW_HEIGHT) - TABLE_OVERSCAN);
  const last = Math.min(shown.length, Math.ceil((scrollTop + viewport) / TABLE_ROW_HEIGHT) + TABLE_OVERSCAN);
  const rows = [];
  for (let position = first; position < last; position += 1) {
    const row = shown[position];
    rows.push(
      <CsvTableRow
        key={row.number}
        row={row}
        rowNumber={row.number}
        top={position * TABLE_ROW_HEIGHT}
        columns={columns}
        gutterWidth={gutterWidth}
        query={query}
        striped={position % 2 === 1}
      />,
    );
  }

  const status = `${filtering ? `${shown.length} of ` : ''}${dataRows.length} rows · ${columnCount} columns · ${DELIMITER_NAMES[delimiter]} separated`;

  return (
    <div style={VIEW_STYLE}>
      <div style={TOOLBAR_STYLE}>
        <input
          ref={filterInputRef}
          type="search"
          value={filter}
          placeholder="Filter rows"
          aria-label="Filter rows"
          onChange={(event) => setFilter(event.target.value)}
          style={{ ...TOOL_INPUT_STYLE, width: 240 }}
        />
        <label style={{ display: 'inline-flex', alignItems: 'center', gap: 6, cursor: 'pointer' }}>
          <input type="checkbox" checked={header} onChange={(event) => setHeader(event.target.checked)} />
          First row is header
        </label>
        <span style={STATUS_STYLE} aria-live="polite">
          {status}
        </span>
      </div>
      <div
        ref={scrollRef}
        className="csv-table"
        role="table"
        aria-label={`Table: ${fileName}`}
        aria-rowcount={shown.length + 1}
        aria-colcount={columnCount}
        style={{ flex: 1, minHeight: 0, overflow: 'auto' }}
        // Redrawn once per row scrolled, not per scroll event.
        onScroll={(event) =>
          setScrollTop(Math.floor(event.currentTarget.scrollTop / TABLE_ROW_HEIGHT) * TABLE_ROW_HEIGHT)
        }
      >
        <div style={{ width: tableWidth, minWidth: '100%' }}>
          <div
            role="row"
            style={{
              position: 'sticky',
              top: 0,
              zIndex: 2,
              display: 'flex',
              height: TABLE_HEADER_HEIGHT,
              background: 'var(--csv-header-bg)',
              borderBottom: '1px solid var(--border-strong)',
              boxSizing: 'border-box',
            }}
          >
            <div
              role="columnheader"
              className="csv-table-gutter csv-table-corner"
              style={{ width: gutterWidth, flex: 'none', boxSizing: 'border-box', zIndex: 1 }}
            >
              #
            </div>
            {columns.map((column) => (
              <CsvTableHeaderCell
                key={column.index}
                title={headers[column.index]}
                column={column}
                direction={sort?.column === column.index ? sort.direction : null}
                onSort={() => setSort((old) => nextSort(old, column.index))}
                onResizeStart={(event) => startResize(column.index, event)}
                onResizeReset={() => resetWidth(column.index)}
              />
            ))}
          </div>
          {shown.length === 0 ? (
            <div style={EMPTY_STYLE}>
              {dataRows.length > 0 ? 'No rows match the filter.' : 'This file has no data rows.'}
            </div>
          ) : (
            <div role="rowgroup" style={{ position: 'relative', height: shown.length * TABLE_ROW_HEIGHT }}>
              {rows}
            </div>
          )}
        </div>
      </div>
    </div>
  );
}
