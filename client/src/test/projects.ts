import type { Project } from '../shared/projects/project';

export function project(id: string, enabled = true, name = `Project ${id}`): Project {
  return {
    id,
    name,
    folderPath: `/home/user/${id}`,
    enabled,
    excludedMarkdownFolders: [],
    createdAt: '2025-01-01T00:00:00.000Z',
    updatedAt: '2025-01-01T00:00:00.000Z',
  };
}
