import { memo } from 'react';
import { useLocation } from 'react-router-dom';
import { useProjects } from '../../shared/projects/useProjects';
import { pageTitleFor } from './pageTitles';
import { ProjectChip } from './ProjectChip';
import { ThemePicker } from './ThemePicker';
import { TopbarBrand } from './TopbarBrand';

interface TopbarProps {
  sidebarCollapsed?: boolean;
  slotRef?: (element: HTMLElement | null) => void;
}

// Its props hold still when the layout renders again for the slot it has just drawn.
export const Topbar = memo(function Topbar({ sidebarCollapsed = true, slotRef }: TopbarProps) {
  const { pathname } = useLocation();
  const { activeProject } = useProjects();
  const title = pageTitleFor(pathname);
  // Cut with an ellipsis when the bar is short of room; the whole of it stays in the tooltip.
  const breadcrumb = activeProject ? `${activeProject.name} / ${title}` : title;
  return (
    <header className="dashboard-topbar">
      <div className="dashboard-topbar-primary">
        {sidebarCollapsed && <TopbarBrand />}
        <div className="dashboard-topbar-slot" ref={slotRef} />
        <ProjectChip />
        <span className="topbar-breadcrumb" title={breadcrumb}>
          {breadcrumb}
        </span>
      </div>
      <ThemePicker />
    </header>
  );
});
