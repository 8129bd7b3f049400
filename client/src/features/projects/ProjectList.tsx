import { useMemo } from 'react';
import type { Project } from '../../shared/projects/project';
import { ProjectCard } from './ProjectCard';

interface ProjectListProps {
  projects: readonly Project[];
  activeProjectId: string;
  onSelect: (project: Project) => void;
  onEdit: (project: Project) => void;
  onToggleEnabled: (project: Project) => void;
  onDelete: (project: Project) => void;
  onBootstrap?: (project: Project) => void;
}

export function sortProjectsByName(projects: readonly Project[]): Project[] {
  return [...projects].sort((a, b) => a.name.localeCompare(b.name));
}

export function ProjectList({ projects, activeProjectId, ...handlers }: ProjectListProps) {
  const sorted = useMemo(() => sortProjectsByName(projects), [projects]);
  if (sorted.length === 0) {
    return (
      <div className="projects-empty">
        No projects saved yet. Add one with an absolute folder path to start browsing docs.
      </div>
    );
  }
  return (
    <ul className="projects-list" aria-label="Projects">
      {sorted.map((project) => (
        <ProjectCard key={project.id} project={project} active={project.id === activeProjectId} {...handlers} />
      ))}
    </ul>
  );
}
