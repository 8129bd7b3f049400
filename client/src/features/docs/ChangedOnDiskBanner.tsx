import { AlertTriangle } from 'lucide-react';

interface ChangedOnDiskBannerProps {
  /** The file is gone from disk: there is no version to load, only the edits to keep or drop. */
  deleted?: boolean;
  onLoadVersionOnDisk: () => void;
  onDiscardEdits?: () => void;
}

export function ChangedOnDiskBanner({
  deleted = false,
  onLoadVersionOnDisk,
  onDiscardEdits,
}: ChangedOnDiskBannerProps) {
  return (
    <div className="docs-banner" role="alert">
      <AlertTriangle size={15} aria-hidden />
      {deleted ? (
        <>
          <span>This file was deleted outside the app. Your unsaved edits are kept; saving creates it again.</span>
          <button type="button" className="docs-button" onClick={onDiscardEdits}>
            Discard edits
          </button>
        </>
      ) : (
        <>
          <span>This file was changed outside the app. Your unsaved edits are kept.</span>
          <button type="button" className="docs-button" onClick={onLoadVersionOnDisk}>
            Load version on disk
          </button>
        </>
      )}
    </div>
  );
}
