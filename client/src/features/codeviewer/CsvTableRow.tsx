import { memo, type CSSProperties } from 'react';
import { TABLE_CHAR_WIDTH, TABLE_ROW_HEIGHT, type TableRow } from './csvTable';
import { HighlightedCellText } from './HighlightedCellText';

export interface TableColumn {
  index: number;
  width: number;
  numeric: boolean;
}

interface CsvTableRowProps {
  row: TableRow;
  rowNumber: number;
  top: number;
  columns: readonly TableColumn[];
  gutterWidth: number;
  query: string;
  striped: boolean;
}

export const CsvTableRow = memo(function CsvTableRow({
  row,
  rowNumber,
  top,
  columns,
  gutterWidth,
  query,
  striped,
}: CsvTableRowProps) {
  const style: CSSProperties = {
    position: 'absolute',
    top,
    left: 0,
    right: 0,
    display: 'flex',
    height: TABLE_ROW_HEIGHT,
    background: striped ? 'var(--csv-row-alt)' : 'var(--code-bg)',
  };
  return (
    <div role="row" style={style}>
      <div
        role="rowheader"
        className="csv-table-gutter"
        style={{ width: gutterWidth, flex: 'none', boxSizing: 'border-box' }}
      >
        {rowNumber}
      </div>
      {columns.map((column) => {
        const text = row.cells[column.index] ?? '';
        const long = text.length * TABLE_CHAR_WIDTH > column.width - 16;
        return (
          <div
            key={column.index}
            role="cell"
            className="csv-table-cell"
            title={long ? text : undefined}
            style={{
              width: column.width,
              flex: 'none',
              boxSizing: 'border-box',
              textAlign: column.numeric ? 'right' : 'left',
            }}
          >
            <HighlightedCellText text={text} query={query} />
          </div>
        );
      })}
    </div>
  );
});
