import { useEffect } from 'react';
import { CheckCircle2, AlertTriangle, X } from 'lucide-react';

export interface Notice {
  type: 'success' | 'error';
  message: string;
}

const NOTICE_MS = 3200;

export function FeatureNotice({ notice, onDismiss }: { notice: Notice | null; onDismiss: () => void }) {
  useEffect(() => {
    if (!notice) return;
    const timer = setTimeout(onDismiss, NOTICE_MS);
    return () => clearTimeout(timer);
  }, [notice, onDismiss]);
  if (!notice) return null;
  const success = notice.type === 'success';
  return (
    <div
      className="server-box"
      role={success ? 'status' : 'alert'}
      aria-live={success ? 'polite' : 'assertive'}
      style={{
        position: 'fixed',
        top: 'calc(var(--topbar-height, 56px) + 18px)',
        right: 20,
        zIndex: 1100,
        width: 'min(420px, calc(100vw - 40px))',
        background: 'var(--bg-surface)',
        borderColor: success ? 'var(--status-done)' : 'var(--status-fail)',
      }}
    >
      <div className="server-row" style={{ justifyContent: 'space-between' }}>
        <span className="server-row">
          {success ? <CheckCircle2 size={16} aria-hidden /> : <AlertTriangle size={16} aria-hidden />}
          <strong>{success ? 'Feature saved' : 'Save failed'}</strong>
        </span>
        <button type="button" className="server-button" aria-label="Dismiss notification" onClick={onDismiss}>
          <X size={14} />
        </button>
      </div>
      <p>{notice.message}</p>
    </div>
  );
}
