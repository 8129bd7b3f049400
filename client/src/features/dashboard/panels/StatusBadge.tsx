import { statusColor, statusStyle } from '../featureStatus';

export function StatusBadge({ status }: { status: unknown }) {
  const color = statusColor(status);
  return (
    <span className="server-status-badge" style={{ color, border: `1px solid ${color}`, background: 'var(--bg-soft)' }}>
      {statusStyle(status).label}
    </span>
  );
}
