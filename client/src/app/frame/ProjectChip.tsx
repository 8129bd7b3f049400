import { useProjects } from '../../shared/projects/useProjects';
import { confirmLeave } from '../../shared/leaveGuard';

export function ProjectChip() {
  const { enabledProjects, activeProjectId, loading, selectProject } = useProjects();
  const none = enabledProjects.length === 0;
  return (
    <label className="project-chip">
      <span className="project-chip-label">Project</span>
      <select
        className="project-chip-select"
        aria-label="Select active project"
        value={none ? '' : activeProjectId}
        disabled={loading || none}
        onChange={(event) => {
          // Refused: the controlled value puts the old choice back.
          if (confirmLeave()) selectProject(event.target.value);
        }}
      >
        {none ? (
          <option value="">No enabled projects</option>
        ) : (
          enabledProjects.map((project) => (
            <option key={project.id} value={project.id}>
              {project.name}
            </option>
          ))
        )}
      </select>
    </label>
  );
}
