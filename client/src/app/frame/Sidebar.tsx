import {
  Activity,
  BookOpen,
  FileText,
  FolderOpen,
  GitBranch,
  Layers,
  LayoutDashboard,
  ListChecks,
  Network,
} from 'lucide-react';
import { memo } from 'react';
import { useNavigate } from 'react-router-dom';
import { isDesktopApp } from '../../shared/bridge/api';
import { Logo } from './Logo';
import { NavGroup } from './NavGroup';
import { NavItem } from './NavItem';

// The layout renders again when the top bar's slot arrives, in the first frame; this stays as it was.
export const Sidebar = memo(function Sidebar() {
  const navigate = useNavigate();
  const desktop = isDesktopApp();
  return (
    <div className="sidebar">
      <button
        type="button"
        className="sidebar-brand"
        aria-label="Go to dashboard home"
        title="Go to dashboard home"
        onClick={() => navigate(desktop ? '/docs' : '/')}
      >
        <Logo variant="mark" size={34} />
        <span>
          <span className="sidebar-brand-title">vorlin</span>
          <span className="sidebar-brand-subtitle">Multi-project workspace</span>
        </span>
      </button>
      <nav className="sidebar-nav">
        {desktop ? (
          <>
            <NavItem to="/projects" icon={FolderOpen} label="Projects" />
            <NavItem to="/docs" icon={FileText} label="Docs" />
            <NavItem to="/graph/docs" icon={BookOpen} label="Doc Graph" />
          </>
        ) : (
          <>
            <NavItem to="/" icon={LayoutDashboard} label="Work Session" exact />
            <NavItem to="/features" icon={ListChecks} label="Features" />
            <NavItem to="/projects" icon={FolderOpen} label="Projects" />
            <NavItem to="/docs" icon={FileText} label="Docs" />
            <NavGroup icon={Network} label="Graph">
              <NavItem to="/graph/deps" icon={GitBranch} label="Dependencies" />
              <NavItem to="/graph/files" icon={Layers} label="Files" />
              <NavItem to="/graph/activity" icon={Activity} label="Activity" />
              <NavItem to="/graph/docs" icon={BookOpen} label="Doc Graph" />
            </NavGroup>
          </>
        )}
      </nav>
    </div>
  );
});
