// The backend's "update-progress" payloads and how the update notice describes them.
export const UPDATE_TOAST_HIDE_MS = 6000;

export type UpdateProgressPayload =
  | { phase: 'downloading'; version: string; downloaded: number; total: number | null }
  | { phase: 'installing'; version: string }
  | { phase: 'finished'; version: string; ok: boolean };

export type UpdateProgressIcon = 'download' | 'spinner' | 'done';

export interface UpdateProgressDescription {
  icon: UpdateProgressIcon;
  title: string;
  detail: string;
  /** 0 to 100, or null for an indeterminate bar. */
  percent: number | null;
}

export function formatBytes(n: number): string {
  if (n < 1024) return `${n} B`;
  if (n < 1024 * 1024) return `${(n / 1024).toFixed(0)} KB`;
  return `${(n / (1024 * 1024)).toFixed(1)} MB`;
}

export function describeUpdateProgress(p: UpdateProgressPayload): UpdateProgressDescription {
  const label = `Vorlin ${p.version}`;
  if (p.phase === 'downloading') {
    const known = typeof p.total === 'number' && p.total !== 0;
    if (!known) {
      return { icon: 'download', title: `Downloading ${label}`, detail: formatBytes(p.downloaded), percent: null };
    }
    const total = p.total as number;
    const percent = Math.min(100, Math.round((p.downloaded / total) * 100));
    return {
      icon: 'download',
      title: `Downloading ${label}`,
      detail: `${formatBytes(p.downloaded)} of ${formatBytes(total)} \u00b7 ${percent}%`,
      percent,
    };
  }
  if (p.phase === 'installing') {
    return {
      icon: 'spinner',
      title: `Installing ${label}`,
      detail: 'This can take a moment. Keep the app open.',
      percent: null,
    };
  }
  return { icon: 'done', title: `${label} is installed`, detail: 'Restart the app to use it.', percent: 100 };
}
