export interface StatusStyle {
  label: string;
  property: string;
  fallback: string;
}

export const FEATURE_STATUS_STYLES: Record<string, StatusStyle> = {
  done: { label: 'DONE', property: '--status-done', fallback: '#22c55e' },
  'in-progress': { label: 'IN PROGRESS', property: '--status-in-progress', fallback: '#f59e0b' },
  'not-started': { label: 'NOT STARTED', property: '--status-not-started', fallback: '#4b5563' },
  fail: { label: 'FAIL', property: '--status-fail', fallback: '#ef4444' },
};

export const UNKNOWN_STATUS_STYLE: StatusStyle = { label: 'UNKNOWN', property: '--text-muted', fallback: '#52525b' };

export const FEATURE_STATUSES = ['done', 'in-progress', 'not-started', 'fail'] as const;

export function statusStyle(status: unknown): StatusStyle {
  return (
    (typeof status === 'string' && Object.hasOwn(FEATURE_STATUS_STYLES, status)
      ? FEATURE_STATUS_STYLES[status]
      : undefined) ?? UNKNOWN_STATUS_STYLE
  );
}

export function statusColor(status: unknown): string {
  const style = statusStyle(status);
  return `var(${style.property}, ${style.fallback})`;
}

export const NEXT_ACTION_OUTCOMES = [
  { id: 'accepted', label: 'Accept' },
  { id: 'completed', label: 'Complete' },
  { id: 'skipped', label: 'Skip' },
  { id: 'blocked', label: 'Block' },
  { id: 'wrong', label: 'Wrong' },
] as const;

export function outcomeLabel(outcome: unknown): string | null {
  return NEXT_ACTION_OUTCOMES.find((entry) => entry.id === outcome)?.label ?? null;
}
