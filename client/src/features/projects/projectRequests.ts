// The project changes of the Projects page, through the same REST-style routes in both settings.
import { apiFetch } from '../../shared/bridge/api';
import type { Project } from '../../shared/projects/project';
import { projectInputFromForm, type ProjectForm } from './projectForm';

export interface ProjectResponse {
  project: Project;
}

// The id goes into the path encoded, so an id holding "/", "?", "#" or "%" still names one project.
export function projectUrl(id: string): string {
  return `/api/projects/${encodeURIComponent(id)}`;
}

function errorMember(body: unknown): string | null {
  if (body === null || typeof body !== 'object') return null;
  const error = (body as { error?: unknown }).error;
  return typeof error === 'string' && error !== '' ? error : null;
}

async function send(url: string, method: string, body?: unknown): Promise<ProjectResponse> {
  const init: RequestInit = { method };
  if (body !== undefined) {
    init.headers = { 'Content-Type': 'application/json' };
    init.body = JSON.stringify(body);
  }
  const response = await apiFetch(url, init);
  const text = await response.text();
  let parsed: unknown = null;
  try {
    parsed = JSON.parse(text);
  } catch (failure) {
    if (response.ok) throw failure;
  }
  if (!response.ok) throw new Error(errorMember(parsed) ?? `HTTP ${response.status}`);
  return parsed as ProjectResponse;
}

export function createProject(form: ProjectForm): Promise<ProjectResponse> {
  return send('/api/projects', 'POST', projectInputFromForm(form));
}

export function updateProject(id: string, form: ProjectForm): Promise<ProjectResponse> {
  return send(projectUrl(id), 'PATCH', projectInputFromForm(form));
}

export function setProjectEnabled(id: string, enabled: boolean): Promise<ProjectResponse> {
  return send(projectUrl(id), 'PATCH', { enabled });
}

export function deleteProject(id: string): Promise<ProjectResponse> {
  return send(projectUrl(id), 'DELETE');
}
