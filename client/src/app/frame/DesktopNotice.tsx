import { X } from 'lucide-react';

interface DesktopNoticeProps {
  text: string;
  onDismiss: () => void;
}

export function DesktopNotice({ text, onDismiss }: DesktopNoticeProps) {
  return (
    <div className="desktop-notice" role="status">
      <span>{text}</span>
      <button type="button" aria-label="Dismiss" onClick={onDismiss}>
        <X size={14} aria-hidden />
      </button>
    </div>
  );
}
