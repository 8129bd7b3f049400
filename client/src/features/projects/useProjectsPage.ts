// The Projects page's own state: the form, which project it edits, the busy flag and the notice.
import { useCallback, useState, type FormEvent } from 'react';
import { useProjects } from '../../shared/projects/useProjects';
import { isDesktopApp } from '../../shared/bridge/api';
import type { Project } from '../../shared/projects/project';
import { emptyProjectForm, folderNameFromPath, formFromProject, type ProjectForm } from './projectForm';
import { createProject, deleteProject, setProjectEnabled, updateProject } from './projectRequests';
import { pickProjectFolder } from './pickProjectFolder';
import { failureMessage } from '../../shared/bridge/failureMessage';

export type NoticeTone = 'info' | 'success' | 'error';

export interface PageNotice {
  text: string;
  tone: NoticeTone;
}

const NO_NOTICE: PageNotice = { text: '', tone: 'info' };

export function useProjectsPage() {
  const { reload, selectProject } = useProjects();
  const [editingId, setEditingId] = useState('');
  const [form, setForm] = useState<ProjectForm>(emptyProjectForm);
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState<PageNotice>(NO_NOTICE);

  const fail = useCallback((failure: unknown) => setNotice({ text: failureMessage(failure), tone: 'error' }), []);

  const updateField = useCallback(
    (field: keyof ProjectForm, value: string) => setForm((current) => ({ ...current, [field]: value })),
    [],
  );

  const resetForm = useCallback(() => {
    setEditingId('');
    setForm(emptyProjectForm);
    setNotice(NO_NOTICE);
  }, []);

  const startEdit = useCallback((project: Project) => {
    setEditingId(project.id);
    setForm(formFromProject(project));
    setNotice(NO_NOTICE);
  }, []);

  const prefill = useCallback(
    (folderPath: string, name: string) => {
      resetForm();
      setForm({ ...emptyProjectForm, folderPath, name });
    },
    [resetForm],
  );

  const pickFolder = useCallback(
    async (defaultPath: string) => {
      try {
        const chosen = await pickProjectFolder(defaultPath);
        if (chosen === null) return;
        // The name typed meanwhile wins over the folder's own name.
        setForm((current) => ({
          ...current,
          folderPath: chosen,
          name: current.name.trim() === '' ? folderNameFromPath(chosen) : current.name,
        }));
      } catch (failure) {
        fail(failure);
      }
    },
    [fail],
  );

  const startNewProject = useCallback(() => {
    resetForm();
    if (isDesktopApp()) void pickFolder('');
  }, [resetForm, pickFolder]);

  // Each change ends by reloading the list and telling the user; a failure keeps the form as it is.
  const run = useCallback(
    async (change: () => Promise<string>) => {
      setBusy(true);
      setNotice(NO_NOTICE);
      try {
        const text = await change();
        setNotice({ text, tone: 'success' });
      } catch (failure) {
        fail(failure);
      } finally {
        setBusy(false);
      }
    },
    [fail],
  );

  const submit = useCallback(
    (event: FormEvent) => {
      event.preventDefault();
      const id = editingId;
      const sent = form;
      void run(async () => {
        const answer = id ? await updateProject(id, sent) : await createProject(sent);
        await reload();
        if (!id && answer?.project) selectProject(answer.project.id);
        setEditingId('');
        setForm(emptyProjectForm);
        return id ? 'Project updated.' : 'Project created.';
      });
    },
    [editingId, form, run, reload, selectProject],
  );

  const toggleEnabled = useCallback(
    (project: Project) =>
      run(async () => {
        await setProjectEnabled(project.id, !project.enabled);
        await reload();
        return project.enabled ? 'Project disabled.' : 'Project enabled.';
      }),
    [run, reload],
  );

  const removeProject = useCallback(
    (project: Project) =>
      run(async () => {
        await deleteProject(project.id);
        await reload();
        return `Deleted ${project.name}.`;
      }),
    [run, reload],
  );

  return {
    editingId,
    form,
    busy,
    notice,
    updateField,
    resetForm,
    startEdit,
    prefill,
    pickFolder,
    startNewProject,
    submit,
    toggleEnabled,
    deleteProject: removeProject,
  };
}
