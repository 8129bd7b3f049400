import { useEffect, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { invokeCommand, isDesktopApp } from '../shared/bridge/api';
import {
  MENU_ACTION_EVENT,
  QUICK_SEARCH_EVENT,
  RELOAD_EVENT,
  onBackendEvent,
  onDragDrop,
} from '../shared/bridge/desktopEvents';
import { createLatestStateSender } from './frame/latestStateSender';
import { confirmLeave } from '../shared/leaveGuard';
import { useNotice } from './frame/useNotice';
import { useProjects } from '../shared/projects/useProjects';
import { failureMessage } from '../shared/bridge/failureMessage';

export { NOTICE_TIMEOUT_MS } from './frame/useNotice';

interface DroppedPathInfo {
  path: string;
  name: string;
  isDirectory: boolean;
}

export function useDesktopIntegration() {
  const { activeProjectId, reload } = useProjects();
  const navigate = useNavigate();
  const location = useLocation();
  const { notice, showNotice, dismissNotice } = useNotice();
  const [isDragging, setIsDragging] = useState(false);

  // Events read these at the moment they arrive, without resubscribing on every navigation.
  const latest = useRef({ navigate, pathname: location.pathname, reload });
  latest.current = { navigate, pathname: location.pathname, reload };

  const watchSender = useRef<((projectId: string) => void) | null>(null);
  if (!watchSender.current) {
    watchSender.current = createLatestStateSender<string>(async (projectId) => {
      if (!projectId) {
        await invokeCommand('unwatch_project').catch(() => undefined);
        return;
      }
      try {
        await invokeCommand('watch_project', { projectId });
      } catch (failure) {
        showNotice(`File watching is off: ${failureMessage(failure)}`);
      }
    });
  }

  useEffect(() => {
    if (isDesktopApp()) watchSender.current?.(activeProjectId);
  }, [activeProjectId]);

  useEffect(
    () =>
      onBackendEvent<unknown>(MENU_ACTION_EVENT, (action) => {
        const { navigate: go, pathname, reload: reloadProjects } = latest.current;
        switch (action) {
          case 'new-project':
            if (confirmLeave()) go('/projects', { state: { newProject: true } });
            break;
          case 'reload':
            void reloadProjects();
            window.dispatchEvent(new CustomEvent(RELOAD_EVENT));
            break;
          case 'quick-search':
            if (pathname.startsWith('/docs')) window.dispatchEvent(new CustomEvent(QUICK_SEARCH_EVENT));
            else go('/docs', { state: { openQuickSearch: true } });
            break;
          default:
            break;
        }
      }),
    [],
  );

  useEffect(
    () =>
      onDragDrop((event) => {
        if (event.type === 'enter' || event.type === 'over') {
          setIsDragging(true);
          return;
        }
        setIsDragging(false);
        if (event.type !== 'drop' || event.paths.length === 0) return;
        if (event.paths.length > 1) {
          showNotice('Drop one folder at a time to add a project.');
          return;
        }
        invokeCommand<DroppedPathInfo>('inspect_dropped_path', { path: event.paths[0] }).then(
          (info) => {
            if (!info.isDirectory) {
              showNotice(`"${info.name}" is a file. Drop a folder to add it as a project.`);
              return;
            }
            if (!confirmLeave()) return;
            latest.current.navigate('/projects', {
              state: { prefillProject: { folderPath: info.path, name: info.name } },
            });
          },
          (failure) => showNotice(failureMessage(failure)),
        );
      }),
    [showNotice],
  );

  return { isDragging, notice, dismissNotice };
}
