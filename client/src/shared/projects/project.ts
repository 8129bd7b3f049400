import { readStored } from '../storage';

export interface Project {
  id: string;
  name: string;
  folderPath: string;
  enabled: boolean;
  excludedMarkdownFolders: string[];
  createdAt: string;
  updatedAt: string;
}

export interface ProjectList {
  projects: Project[];
}

export const ACTIVE_PROJECT_STORAGE_KEY = 'vorlin.activeProjectId';
export const PROJECTS_URL = '/api/projects';

export function projectsOf(body: unknown): Project[] {
  const list = body !== null && typeof body === 'object' ? (body as { projects?: unknown }).projects : null;
  return Array.isArray(list) ? (list as Project[]) : [];
}

export function readStoredProjectId(): string {
  return readStored(ACTIVE_PROJECT_STORAGE_KEY) ?? '';
}

// A disabled project is never made active; a stale id falls back to the first enabled project.
export function pickActiveProjectId(projects: readonly Project[], candidates: readonly string[]): string {
  const enabled = projects.filter((project) => project.enabled);
  for (const candidate of candidates) {
    if (candidate !== '' && enabled.some((project) => project.id === candidate)) return candidate;
  }
  return enabled[0]?.id ?? '';
}
