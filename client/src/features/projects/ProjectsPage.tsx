import { Suspense, lazy, useCallback, useEffect, useRef, useState } from 'react';
import { useProjects } from '../../shared/projects/useProjects';
import { isDesktopApp } from '../../shared/bridge/api';
import type { Project } from '../../shared/projects/project';
import { ProjectFormPanel } from './ProjectFormPanel';
import { ProjectList } from './ProjectList';
import { ProjectsHeader } from './ProjectsHeader';
import { useProjectRouteRequest } from './useProjectRouteRequest';
import { useProjectsPage } from './useProjectsPage';
import './ProjectsPage.css';

// The dashboard server's sections exist only in a browser: their chunk never loads in the desktop program.
const ProjectAssistant = lazy(() =>
  import('../dashboard/harness/ProjectServerSections').then((module) => ({ default: module.ProjectAssistant })),
);
const ProjectHarnessSections = lazy(() =>
  import('../dashboard/harness/ProjectServerSections').then((module) => ({ default: module.ProjectHarnessSections })),
);

export function ProjectsPage() {
  const { projects, activeProjectId, loading, error, selectProject } = useProjects();
  const page = useProjectsPage();
  const desktop = isDesktopApp();
  const nameRef = useRef<HTMLInputElement>(null);
  // A dropped folder asks for the Name field; it may only appear once a running reload is done.
  const [focusRequest, setFocusRequest] = useState(0);
  const focusDone = useRef(0);

  const { prefill, startNewProject } = page;
  useProjectRouteRequest({
    onNewProject: startNewProject,
    onPrefill: useCallback(
      ({ folderPath, name }: { folderPath: string; name: string }) => {
        prefill(folderPath, name);
        setFocusRequest((count) => count + 1);
      },
      [prefill],
    ),
  });

  useEffect(() => {
    if (loading || focusRequest === focusDone.current) return;
    const frame = requestAnimationFrame(() => {
      const field = nameRef.current;
      if (!field) return;
      focusDone.current = focusRequest;
      if (typeof field.scrollIntoView === 'function') field.scrollIntoView({ block: 'center' });
      field.focus();
    });
    return () => cancelAnimationFrame(frame);
  }, [focusRequest, loading]);

  const select = useCallback((project: Project) => selectProject(project.id), [selectProject]);
  const harnessRef = useRef<HTMLDivElement>(null);
  const bootstrap = useCallback(
    (project: Project) => {
      selectProject(project.id);
      harnessRef.current?.scrollIntoView?.({ block: 'start' });
    },
    [selectProject],
  );

  if (loading) {
    return (
      <div className="projects-loading">
        <div className="spinner" role="progressbar" aria-label="Loading projects" />
      </div>
    );
  }

  return (
    <div className="projects-page">
      <ProjectsHeader error={error} notice={page.notice} onNewProject={page.startNewProject} browser={!desktop} />
      {!desktop && (
        <Suspense fallback={null}>
          <ProjectAssistant />
        </Suspense>
      )}
      <section className="glass-panel projects-panel projects-workspace">
        <ProjectFormPanel
          form={page.form}
          editing={page.editingId !== ''}
          busy={page.busy}
          canBrowse={desktop}
          nameRef={nameRef}
          onChange={page.updateField}
          onSubmit={page.submit}
          onBrowse={() => void page.pickFolder(page.form.folderPath)}
          onCancel={page.resetForm}
        />
        <ProjectList
          projects={projects}
          activeProjectId={activeProjectId}
          onSelect={select}
          onEdit={page.startEdit}
          onToggleEnabled={page.toggleEnabled}
          onDelete={page.deleteProject}
          onBootstrap={desktop ? undefined : bootstrap}
        />
      </section>
      {!desktop && (
        <Suspense fallback={null}>
          <ProjectHarnessSections ref={harnessRef} />
        </Suspense>
      )}
    </div>
  );
}
