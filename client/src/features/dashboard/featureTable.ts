import type { Feature } from './serverTypes';

export type StatusFilter = 'all' | 'done' | 'in-progress' | 'not-started' | 'fail';
export type SortColumn = 'id' | 'name' | 'status';
export interface SortState {
  column: SortColumn;
  ascending: boolean;
}

export const STATUS_FILTERS: readonly StatusFilter[] = ['all', 'done', 'in-progress', 'not-started', 'fail'];

export const DEFAULT_SORT: SortState = { column: 'id', ascending: false };

export function parseStatusFilter(value: string | null): StatusFilter {
  return STATUS_FILTERS.includes(value as StatusFilter) ? (value as StatusFilter) : 'all';
}

export const FILTER_TITLES: Record<StatusFilter, string> = {
  all: 'All features',
  done: 'Completed features',
  'in-progress': 'In-progress features',
  'not-started': 'Not-started features',
  fail: 'Blocked features',
};

const STATUS_RANK: Record<string, number> = { done: 0, 'in-progress': 1, 'not-started': 2, fail: 3 };

function statusRank(status: unknown): number {
  return typeof status === 'string' && Object.hasOwn(STATUS_RANK, status) ? STATUS_RANK[status] : 99;
}

function lowerText(value: unknown): string {
  return typeof value === 'string' ? value.toLowerCase() : '';
}

export function matchesSearch(feature: Feature, query: string): boolean {
  const needle = query.trim().toLowerCase();
  if (needle === '') return true;
  return [feature.id, feature.name, feature.description].some((field) => lowerText(field).includes(needle));
}

function compareFeatures(left: Feature, right: Feature, column: SortColumn): number {
  if (column === 'status') return statusRank(left.status) - statusRank(right.status);
  const a = lowerText(column === 'id' ? left.id : left.name);
  const b = lowerText(column === 'id' ? right.id : right.name);
  return a < b ? -1 : a > b ? 1 : 0;
}

export function visibleFeatures(
  features: readonly Feature[],
  filter: StatusFilter,
  query: string,
  sort: SortState,
): Feature[] {
  const rows = features.filter(
    (feature) => (filter === 'all' || feature.status === filter) && matchesSearch(feature, query),
  );
  const direction = sort.ascending ? 1 : -1;
  return rows.sort((left, right) => direction * compareFeatures(left, right, sort.column));
}

// Clicking the sorted column flips it; another column starts ascending, except the id.
export function nextSort(current: SortState, column: SortColumn): SortState {
  if (current.column === column) return { column, ascending: !current.ascending };
  return { column, ascending: column !== 'id' };
}
