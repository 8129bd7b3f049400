import { useEffect } from 'react';
import { DOCS_CHANGED_EVENT, RELOAD_EVENT, onBackendEvent } from '../../shared/bridge/desktopEvents';
import { pathIsAffected } from '../../shared/documents/docsPage';
import type { DocsChangedPayload } from '../../shared/documents/markdownFiles';

// Re-reads the open document when the watcher names it or a folder holding it, and on reload.
export function useDocsChangeNotifications(path: string, projectId: string, reread: () => void) {
  useEffect(() => {
    if (!path) return undefined;
    const unlisten = onBackendEvent<DocsChangedPayload | null>(DOCS_CHANGED_EVENT, (payload) => {
      if (payload?.projectId && payload.projectId !== projectId) return;
      if (pathIsAffected(path, payload?.paths ?? [])) reread();
    });
    window.addEventListener(RELOAD_EVENT, reread);
    return () => {
      unlisten();
      window.removeEventListener(RELOAD_EVENT, reread);
    };
  }, [path, projectId, reread]);
}
