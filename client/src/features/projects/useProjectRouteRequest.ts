// Handles the request that the shell sends along when it navigates here (the menu's "New project"
// or a dropped folder), once: the history entry is replaced, so going back or reloading does not repeat it.
import { useEffect, useRef } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';

export interface PrefillProject {
  folderPath: string;
  name: string;
}

interface ProjectRouteState {
  newProject?: unknown;
  prefillProject?: unknown;
}

function prefillOf(value: unknown): PrefillProject | null {
  if (value === null || typeof value !== 'object') return null;
  const { folderPath, name } = value as Record<string, unknown>;
  return { folderPath: typeof folderPath === 'string' ? folderPath : '', name: typeof name === 'string' ? name : '' };
}

export function useProjectRouteRequest(handlers: {
  onNewProject: () => void;
  onPrefill: (request: PrefillProject) => void;
}) {
  const location = useLocation();
  const navigate = useNavigate();
  const latest = useRef(handlers);
  latest.current = handlers;
  // Strict mode runs effects twice for one location; the entry's key tells them apart.
  const handledKey = useRef<string | null>(null);

  useEffect(() => {
    const state = (location.state ?? null) as ProjectRouteState | null;
    if (state === null || typeof state !== 'object') return;
    const prefill = prefillOf(state.prefillProject);
    const newProject = Boolean(state.newProject);
    if (!prefill && !newProject) return;
    if (handledKey.current === location.key) return;
    handledKey.current = location.key;
    navigate(location.pathname + location.search + location.hash, { replace: true, state: null });
    if (prefill) latest.current.onPrefill(prefill);
    else latest.current.onNewProject();
  }, [location, navigate]);
}
