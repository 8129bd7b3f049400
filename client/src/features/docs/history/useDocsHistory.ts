// Back and Forward through the documents visited in this window. The moves are moves in the web
// view's own history, so they agree with the router; the list only knows what lies behind and ahead.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import {
  historyMove,
  neighbourPaths,
  readDocsHistory,
  recordVisit,
  writeDocsHistory,
  type DocsHistory,
} from './docsHistory';
import { isEditableTarget } from '../../../shared/shortcuts';

export interface DocsHistoryState {
  previousPath: string;
  nextPath: string;
  goBack: () => void;
  goForward: () => void;
}

// One history for the page's life, read once when the module loads.
let history: DocsHistory = readDocsHistory();

/** Reads the stored history again, as a fresh page would. */
export function reloadDocsHistory(): void {
  history = readDocsHistory();
}

// The router keeps the position of each of its entries in the web view's history state.
function routerIndex(locationKey: string): number | null {
  const state =
    typeof window === 'undefined' ? null : (window.history.state as { key?: unknown; idx?: unknown } | null);
  if (!state || !Number.isInteger(state.idx)) return null;
  // The first entry of a session carries a position but no key; the router calls it "default".
  const sameEntry = state.key === locationKey || (state.key === undefined && locationKey === 'default');
  if (!sameEntry) return null;
  return state.idx as number;
}

function historyDirection(event: KeyboardEvent): -1 | 1 | 0 {
  const alt = event.altKey && !event.metaKey && !event.ctrlKey;
  const cmd = event.metaKey && !event.altKey;
  if ((alt && event.key === 'ArrowLeft') || (cmd && event.key === '[')) return -1;
  if ((alt && event.key === 'ArrowRight') || (cmd && event.key === ']')) return 1;
  return 0;
}

export function useDocsHistory(path: string, projectId: string | null, confirmLeave?: () => boolean): DocsHistoryState {
  const location = useLocation();
  const navigate = useNavigate();
  const [neighbours, setNeighbours] = useState(() => neighbourPaths(history));
  const confirmRef = useRef(confirmLeave);
  confirmRef.current = confirmLeave;

  useEffect(() => {
    if (!path) return;
    history = recordVisit(history, {
      key: location.key,
      idx: routerIndex(location.key),
      path,
      projectId: projectId ?? '',
    });
    writeDocsHistory(history);
    setNeighbours(neighbourPaths(history));
  }, [path, location.key, projectId]);

  const move = useCallback(
    (direction: -1 | 1) => {
      const target = historyMove(history, direction);
      if (!target) return;
      if (confirmRef.current && !confirmRef.current()) return;
      navigate(target.step);
    },
    [navigate],
  );

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || isEditableTarget(event.target)) return;
      const direction = historyDirection(event);
      if (direction === 0) return;
      event.preventDefault();
      move(direction);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [move]);

  const goBack = useCallback(() => move(-1), [move]);
  const goForward = useCallback(() => move(1), [move]);
  return { ...neighbours, goBack, goForward };
}
