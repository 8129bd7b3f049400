import { createContext, useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { apiFetch } from '../bridge/api';
import { forgetEarlyAnswer, settledEarlyBody, takeEarlyAnswer } from '../bridge/earlyRequests';
import {
  ACTIVE_PROJECT_STORAGE_KEY,
  PROJECTS_URL,
  pickActiveProjectId,
  projectsOf,
  readStoredProjectId,
  type Project,
} from './project';
import { removeStored, writeStored } from '../storage';
import { failureMessage } from '../bridge/failureMessage';

export interface ProjectContextValue {
  projects: Project[];
  enabledProjects: Project[];
  activeProjectId: string;
  activeProject: Project | null;
  loading: boolean;
  error: string | null;
  reload: () => Promise<void>;
  selectProject: (id: string) => void;
}

export const ProjectContext = createContext<ProjectContextValue | null>(null);

interface ProjectProviderProps {
  children?: ReactNode;
  initialProjects?: Project[] | null;
  initialActiveProjectId?: string;
  skipInitialFetch?: boolean;
}

const NO_PROJECTS: Project[] = [];

export function ProjectProvider({
  children,
  initialProjects = null,
  initialActiveProjectId = '',
  skipInitialFetch = false,
}: ProjectProviderProps) {
  // The start's list, when it is in already, is this render's: the first fetch is spared.
  const [started] = useState(() => {
    if (skipInitialFetch) return null;
    const body = settledEarlyBody(PROJECTS_URL);
    return body === undefined ? null : projectsOf(body);
  });
  const [projects, setProjects] = useState<Project[]>(() => started ?? initialProjects ?? NO_PROJECTS);
  const [activeProjectId, setActiveProjectId] = useState(() => {
    const wanted = initialActiveProjectId || readStoredProjectId();
    return started ? pickActiveProjectId(started, [wanted, initialActiveProjectId, readStoredProjectId()]) : wanted;
  });
  const [loading, setLoading] = useState(() => !skipInitialFetch && initialProjects === null && !started);
  const startFetchSpared = useRef(started !== null);
  const [error, setError] = useState<string | null>(null);
  // selectProject reads the latest list without being rebuilt on every load.
  const latestProjects = useRef(projects);

  const reload = useCallback(async () => {
    setLoading(true);
    setError(null);
    try {
      const response = await (takeEarlyAnswer(PROJECTS_URL) ?? apiFetch(PROJECTS_URL));
      if (!response.ok) throw new Error(`HTTP ${response.status}: ${response.statusText}`);
      const list = projectsOf(await response.json());
      const stored = readStoredProjectId();
      latestProjects.current = list;
      setProjects(list);
      setActiveProjectId((current) => pickActiveProjectId(list, [current, initialActiveProjectId, stored]));
    } catch (failure) {
      setError(failureMessage(failure));
    } finally {
      setLoading(false);
    }
  }, [initialActiveProjectId]);

  useEffect(() => {
    if (startFetchSpared.current) {
      startFetchSpared.current = false;
      forgetEarlyAnswer(PROJECTS_URL);
      return;
    }
    // reload changes only with initialActiveProjectId, so this runs on mount and on those inputs.
    if (!skipInitialFetch) void reload();
  }, [skipInitialFetch, reload]);

  useEffect(() => {
    if (!skipInitialFetch || !initialProjects) return;
    const stored = readStoredProjectId();
    latestProjects.current = initialProjects;
    setProjects(initialProjects);
    setActiveProjectId((current) => pickActiveProjectId(initialProjects, [current, initialActiveProjectId, stored]));
    setLoading(false);
  }, [skipInitialFetch, initialProjects, initialActiveProjectId]);

  useEffect(() => {
    if (activeProjectId) writeStored(ACTIVE_PROJECT_STORAGE_KEY, activeProjectId);
    else removeStored(ACTIVE_PROJECT_STORAGE_KEY);
  }, [activeProjectId]);

  const selectProject = useCallback((id: string) => {
    setActiveProjectId(pickActiveProjectId(latestProjects.current, [id]));
  }, []);

  const enabledProjects = useMemo(() => projects.filter((project) => project.enabled), [projects]);
  const activeProject = useMemo(
    () => projects.find((project) => project.id === activeProjectId) ?? null,
    [projects, activeProjectId],
  );

  const value = useMemo<ProjectContextValue>(
    () => ({
      projects,
      enabledProjects,
      activeProjectId,
      activeProject,
      loading,
      error,
      reload,
      selectProject,
    }),
    [projects, enabledProjects, activeProjectId, activeProject, loading, error, reload, selectProject],
  );

  return <ProjectContext.Provider value={value}>{children}</ProjectContext.Provider>;
}
