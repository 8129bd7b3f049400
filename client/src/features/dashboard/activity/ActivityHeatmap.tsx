import { commitTooltip, heatmapColor, type HeatmapCell } from '../heatmap';

const CELL = 12;
const GAP = 3;
const WEEK_WIDTH = CELL + GAP;
const DAY_LABELS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const VISIBLE_DAYS = new Set(['Sun', 'Tue', 'Thu', 'Sat']);

interface ActivityHeatmapProps {
  weeks: HeatmapCell[][];
  max: number;
  selectedWeek: number | null;
  onSelectWeek: (week: number) => void;
}

function monthLabel(date: string): string | null {
  const day = Number(date.slice(8, 10));
  if (day < 1 || day > 7) return null;
  return new Date(`${date}T00:00:00`).toLocaleString(undefined, { month: 'short' });
}

export function ActivityHeatmap({ weeks, max, selectedWeek, onSelectWeek }: ActivityHeatmapProps) {
  return (
    <div style={{ display: 'flex', gap: 6, overflowX: 'auto' }}>
      <div style={{ display: 'grid', gridTemplateRows: `16px repeat(7, ${CELL}px)`, rowGap: GAP, fontSize: 10 }}>
        <span />
        {DAY_LABELS.map((label) => (
          <span
            key={label}
            className="server-muted"
            style={{ visibility: VISIBLE_DAYS.has(label) ? 'visible' : 'hidden' }}
          >
            {label}
          </span>
        ))}
      </div>
      <div style={{ display: 'flex', gap: GAP }} role="grid" aria-label="Commit activity">
        {weeks.map((week, index) => {
          const label = monthLabel(week[0].date);
          return (
            <div
              key={week[0].date}
              role="row"
              data-week={index}
              onClick={() => onSelectWeek(index)}
              style={{
                display: 'grid',
                gridTemplateRows: `16px repeat(7, ${CELL}px)`,
                rowGap: GAP,
                width: CELL,
                cursor: 'pointer',
                opacity: selectedWeek === null || selectedWeek === index ? 1 : 0.4,
              }}
            >
              <span className="server-muted" style={{ fontSize: 10, whiteSpace: 'nowrap', width: WEEK_WIDTH }}>
                {label ?? ''}
              </span>
              {week.map((cell) => (
                <span
                  key={cell.date}
                  role="gridcell"
                  title={commitTooltip(cell)}
                  aria-label={commitTooltip(cell)}
                  style={{ width: CELL, height: CELL, borderRadius: 2, background: heatmapColor(cell.count, max) }}
                />
              ))}
            </div>
          );
        })}
      </div>
    </div>
  );
}

export function HeatmapLegend({ max }: { max: number }) {
  return (
    <div className="server-row server-muted" style={{ fontSize: 12 }}>
      Less
      {[0, 0.2, 0.45, 0.7, 1].map((share) => (
        <span
          key={share}
          style={{ width: CELL, height: CELL, borderRadius: 2, background: heatmapColor(share * max, max) }}
        />
      ))}
      More
    </div>
  );
}
