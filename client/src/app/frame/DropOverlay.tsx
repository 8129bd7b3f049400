import { FolderPlus } from 'lucide-react';

export function DropOverlay() {
  return (
    <div className="desktop-drop-overlay" aria-hidden>
      <div className="desktop-drop-overlay-card">
        <FolderPlus size={28} aria-hidden />
        Drop a folder to add it as a project
      </div>
    </div>
  );
}
