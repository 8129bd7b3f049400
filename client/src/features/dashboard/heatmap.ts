export interface Commit {
  hash: string;
  date: string;
  message: string;
  author: string;
}

export interface HeatmapCell {
  date: string;
  count: number;
}

export const HEATMAP_WEEKS = 52;

function isoDate(moment: Date): string {
  return moment.toISOString().slice(0, 10);
}

export function countByDate(commits: readonly Commit[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const commit of commits) counts.set(commit.date, (counts.get(commit.date) ?? 0) + 1);
  return counts;
}

// 52 weeks of seven days, Sunday first, the last week ending on this week's Saturday.
export function heatmapWeeks(today: Date, counts: Map<string, number>): HeatmapCell[][] {
  const saturday = new Date(today.getTime());
  saturday.setDate(saturday.getDate() + (6 - saturday.getDay()));
  const first = new Date(saturday.getTime());
  first.setDate(first.getDate() - (HEATMAP_WEEKS * 7 - 1));
  first.setDate(first.getDate() - first.getDay());
  const weeks: HeatmapCell[][] = [];
  const cursor = new Date(first.getTime());
  while (cursor.getTime() <= saturday.getTime() || weeks.length === 0) {
    const week: HeatmapCell[] = [];
    for (let day = 0; day < 7; day += 1) {
      const date = isoDate(cursor);
      week.push({ date, count: counts.get(date) ?? 0 });
      cursor.setDate(cursor.getDate() + 1);
    }
    weeks.push(week);
  }
  return weeks;
}

export function maxCount(counts: Map<string, number>): number {
  let max = 1;
  for (const count of counts.values()) max = Math.max(max, count);
  return max;
}

export function heatmapColor(count: number, max: number): string {
  if (count <= 0) return 'var(--bg-elevated)';
  const ratio = Math.min(count / max, 1);
  if (ratio < 0.25) return '#166534';
  if (ratio < 0.5) return '#15803d';
  if (ratio < 0.75) return '#16a34a';
  return 'var(--status-done)';
}

export function commitTooltip(cell: HeatmapCell): string {
  return `${cell.date} \u2014 ${cell.count} commit${cell.count === 1 ? '' : 's'}`;
}
