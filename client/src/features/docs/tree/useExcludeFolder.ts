import { useCallback, useEffect, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { apiFetch } from '../../../shared/bridge/api';
import { failureMessage } from '../../../shared/bridge/failureMessage';
import type { Project } from '../../../shared/projects/project';

interface ExcludeFolderOptions {
  project: Project | null | undefined;
  projectId: string;
  path: string;
  hasUnsavedChanges: boolean;
  reloadProjects: () => Promise<void>;
  reloadFiles: () => void;
}

/** The file tree's "exclude this folder": the project's list of excluded folders grows by one. */
export function useExcludeFolder({
  project,
  projectId,
  path,
  hasUnsavedChanges,
  reloadProjects,
  reloadFiles,
}: ExcludeFolderOptions) {
  const navigate = useNavigate();
  const [excludeError, setExcludeError] = useState<string | null>(null);
  useEffect(() => setExcludeError(null), [path, projectId]);
  const excludeFolder = useCallback(
    async (folder: string) => {
      if (!projectId || !project || !folder) return;
      const current = Array.isArray(project.excludedMarkdownFolders) ? project.excludedMarkdownFolders : [];
      if (current.includes(folder)) {
        setExcludeError(`Folder is already excluded: ${folder}`);
        return;
      }
      setExcludeError(null);
      try {
        const response = await apiFetch(`/api/projects/${projectId}`, {
          method: 'PATCH',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ excludedMarkdownFolders: [...current, folder] }),
        });
        const body = (await response.json().catch(() => null)) as { error?: unknown } | null;
        if (!response.ok) throw new Error(body?.error ? String(body.error) : `HTTP ${response.status}`);
        await reloadProjects();
        reloadFiles();
        // With unsaved edits the document stays; the list then raises the banner.
        if ((path === folder || path.startsWith(`${folder}/`)) && !hasUnsavedChanges) {
          navigate('/docs', { replace: true });
        }
      } catch (failure) {
        setExcludeError(failureMessage(failure));
      }
    },
    [projectId, project, reloadProjects, reloadFiles, path, hasUnsavedChanges, navigate],
  );
  return { excludeError, excludeFolder };
}
