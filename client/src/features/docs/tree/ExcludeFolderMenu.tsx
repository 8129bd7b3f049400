import { useEffect } from 'react';

export interface ExcludeMenuState {
  folderPath: string;
  folderName: string;
  /** The pointer's viewport coordinates. */
  x: number;
  y: number;
}

interface ExcludeFolderMenuProps {
  menu: ExcludeMenuState;
  onExclude: (folderPath: string) => void;
  onClose: () => void;
}

export function ExcludeFolderMenu({ menu, onExclude, onClose }: ExcludeFolderMenuProps) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    // Registered after the opening right-click has finished, so that it does not close at once.
    window.addEventListener('click', onClose);
    window.addEventListener('contextmenu', onClose);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('click', onClose);
      window.removeEventListener('contextmenu', onClose);
      window.removeEventListener('keydown', onKey);
    };
  }, [onClose]);

  return (
    <div className="exclude-folder-menu" role="menu" style={{ left: menu.x, top: menu.y }}>
      <button
        type="button"
        role="menuitem"
        className="exclude-folder-menu-item"
        onClick={(event) => {
          event.stopPropagation();
          onExclude(menu.folderPath);
        }}
      >
        Exclude folder from markdown scan
        <span className="exclude-folder-menu-name">{menu.folderName}</span>
      </button>
    </div>
  );
}
