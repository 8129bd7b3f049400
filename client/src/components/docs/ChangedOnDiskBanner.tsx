import { AlertTriangle } from 'lucide-react';

export function ChangedOnDiskBanner({ onLoadVersionOnDisk }: { onLoadVersionOnDisk: () => void }) {
  return (
    <div className="docs-banner" role="alert">
      <AlertTriangle size={15} aria-hidden />
      <span>This file was changed outside the app. Your unsaved edits are kept.</span>
      <button type="button" className="docs-button" onClick={onLoadVersionOnDisk}>
        Load version on disk
      </button>
    </div>
  );
}
