// The Projects page form and the text helpers behind its fields.
import type { Project } from '../../shared/projects/project';

export interface ProjectForm {
  name: string;
  folderPath: string;
  /** The excluded folders, one per line. */
  excludedMarkdownFoldersText: string;
}

export const emptyProjectForm: ProjectForm = {
  name: '',
  folderPath: '',
  excludedMarkdownFoldersText: '',
};

export function parseExcludedFolders(text: string): string[] {
  const folders: string[] = [];
  for (const line of text.split(/\r\n|\r|\n/)) {
    const folder = line
      .trim()
      .replace(/\\/g, '/')
      .replace(/^\/+|\/+$/g, '');
    if (folder !== '' && !folders.includes(folder)) folders.push(folder);
  }
  return folders;
}

export function excludedFoldersToText(folders: unknown): string {
  return Array.isArray(folders) ? folders.join('\n') : '';
}

export function folderNameFromPath(path: string): string {
  const segments = path.split(/[/\\]+/).filter((segment) => segment !== '');
  return segments[segments.length - 1] ?? '';
}

export function formFromProject(project: Project): ProjectForm {
  return {
    name: project.name,
    folderPath: project.folderPath,
    excludedMarkdownFoldersText: excludedFoldersToText(project.excludedMarkdownFolders),
  };
}

export function projectInputFromForm(form: ProjectForm) {
  // Name and folder go as typed: the backend trims them.
  return {
    name: form.name,
    folderPath: form.folderPath,
    excludedMarkdownFolders: parseExcludedFolders(form.excludedMarkdownFoldersText),
  };
}
