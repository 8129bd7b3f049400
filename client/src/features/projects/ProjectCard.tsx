import { Eye, Pencil, Power, Rocket, Trash2 } from 'lucide-react';
import type { ReactNode } from 'react';
import type { Project } from '../../shared/projects/project';

interface ProjectCardProps {
  project: Project;
  active: boolean;
  onSelect: (project: Project) => void;
  onEdit: (project: Project) => void;
  onToggleEnabled: (project: Project) => void;
  onDelete: (project: Project) => void;
  /** Browser setting only. */
  onBootstrap?: (project: Project) => void;
}

function CardButton({
  label,
  tone,
  onClick,
  children,
}: {
  label: string;
  tone?: 'in-progress' | 'done' | 'fail';
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      className={`projects-icon-button${tone ? ` projects-icon-button--${tone}` : ''}`}
      title={label}
      aria-label={label}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

export function ProjectCard({
  project,
  active,
  onSelect,
  onEdit,
  onToggleEnabled,
  onDelete,
  onBootstrap,
}: ProjectCardProps) {
  const { name } = project;
  const exclusions = Array.isArray(project.excludedMarkdownFolders) ? project.excludedMarkdownFolders : [];
  return (
    <li className={`projects-card${active ? ' projects-card--active' : ''}`}>
      <div className="projects-card-body">
        <div className="projects-card-title-row">
          <h3 className="projects-card-name">{name}</h3>
          {active && <span className="projects-badge projects-badge--active">Active</span>}
          {!project.enabled && <span className="projects-badge projects-badge--disabled">Disabled</span>}
        </div>
        <p className="projects-card-path">{project.folderPath}</p>
        {exclusions.length > 0 && (
          <ul className="projects-card-chips">
            {exclusions.map((folder) => (
              <li key={folder} className="projects-chip">
                Skip: {folder}
              </li>
            ))}
          </ul>
        )}
      </div>
      <div className="projects-card-actions">
        <CardButton label={`Select ${name}`} onClick={() => onSelect(project)}>
          <Eye size={16} aria-hidden />
        </CardButton>
        {onBootstrap && (
          <CardButton label={`Bootstrap ${name}`} onClick={() => onBootstrap(project)}>
            <Rocket size={16} aria-hidden />
          </CardButton>
        )}
        <CardButton label={`Edit ${name}`} onClick={() => onEdit(project)}>
          <Pencil size={16} aria-hidden />
        </CardButton>
        <CardButton
          label={`${project.enabled ? 'Disable' : 'Enable'} ${name}`}
          tone={project.enabled ? 'in-progress' : 'done'}
          onClick={() => onToggleEnabled(project)}
        >
          <Power size={16} aria-hidden />
        </CardButton>
        <CardButton label={`Delete ${name}`} tone="fail" onClick={() => onDelete(project)}>
          <Trash2 size={16} aria-hidden />
        </CardButton>
      </div>
    </li>
  );
}
