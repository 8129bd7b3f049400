import { Plus } from 'lucide-react';
import type { PageNotice } from './useProjectsPage';

interface ProjectsHeaderProps {
  error: string | null;
  notice: PageNotice;
  onNewProject: () => void;
  /** In a browser the page also generates harnesses through the dashboard server. */
  browser?: boolean;
}

export function ProjectsHeader({ error, notice, onNewProject, browser = false }: ProjectsHeaderProps) {
  return (
    <section className="glass-panel projects-panel projects-header">
      <div className="projects-header-row">
        <div className="projects-header-text">
          <p className="projects-overline">Workspace projects</p>
          <h1 className="projects-heading">
            {browser ? 'Manage project roots and bootstrap new harnesses.' : 'Manage project roots.'}
          </h1>
          <p className="projects-lead">
            {browser
              ? 'Save project folders, choose the active workspace for browsing and editing docs, and generate or retrofit the harness files that the dashboard server scores.'
              : 'Save project folders and choose the active workspace for browsing and editing docs.'}
          </p>
        </div>
        <button type="button" className="projects-button projects-button--primary" onClick={onNewProject}>
          <Plus size={16} aria-hidden />
          New project
        </button>
      </div>
      {error && <p className="projects-load-error">Error: {error}</p>}
      {notice.text && (
        <div
          className={`projects-notice projects-notice--${notice.tone}`}
          role={notice.tone === 'error' ? 'alert' : 'status'}
          data-tone={notice.tone}
        >
          {notice.text}
        </div>
      )}
    </section>
  );
}
