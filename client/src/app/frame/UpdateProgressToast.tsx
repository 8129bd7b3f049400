import { CircleCheck, Download, LoaderCircle } from 'lucide-react';
import { useEffect, useState } from 'react';
import { UPDATE_PROGRESS_EVENT, onBackendEvent } from '../../shared/bridge/desktopEvents';
import {
  UPDATE_TOAST_HIDE_MS,
  describeUpdateProgress,
  type UpdateProgressIcon,
  type UpdateProgressPayload,
} from './updateProgress';

function ProgressIcon({ icon }: { icon: UpdateProgressIcon }) {
  if (icon === 'download') return <Download size={16} aria-hidden />;
  if (icon === 'spinner') return <LoaderCircle size={16} className="update-progress-spin" aria-hidden />;
  return <CircleCheck size={16} aria-hidden />;
}

export function UpdateProgressToast() {
  const [payload, setPayload] = useState<UpdateProgressPayload | null>(null);

  useEffect(
    () =>
      onBackendEvent<UpdateProgressPayload | null | undefined>(UPDATE_PROGRESS_EVENT, (next) => {
        if (!next || (next.phase === 'finished' && !next.ok)) setPayload(null);
        else setPayload(next);
      }),
    [],
  );

  useEffect(() => {
    if (payload?.phase !== 'finished') return undefined;
    const timer = window.setTimeout(() => setPayload(null), UPDATE_TOAST_HIDE_MS);
    return () => window.clearTimeout(timer);
  }, [payload]);

  if (!payload) return null;
  const { icon, title, detail, percent } = describeUpdateProgress(payload);
  const done = payload.phase === 'finished';
  return (
    <div className={done ? 'update-progress update-progress-done' : 'update-progress'} role="status" aria-live="polite">
      <div className="update-progress-head">
        <span className="update-progress-icon">
          <ProgressIcon icon={icon} />
        </span>
        <span className="update-progress-title">{title}</span>
      </div>
      <div
        className={percent === null ? 'update-progress-track update-progress-indeterminate' : 'update-progress-track'}
        role="progressbar"
        aria-label={title}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent ?? undefined}
      >
        <div className="update-progress-bar" style={percent === null ? undefined : { width: `${percent}%` }} />
      </div>
      <div className="update-progress-detail">{detail}</div>
    </div>
  );
}
