import { PanelLeftClose, PanelLeftOpen } from 'lucide-react';

interface SidebarToggleProps {
  collapsed: boolean;
  onToggle: () => void;
}

export function SidebarToggle({ collapsed, onToggle }: SidebarToggleProps) {
  const label = collapsed ? 'Expand sidebar' : 'Collapse sidebar';
  const Icon = collapsed ? PanelLeftOpen : PanelLeftClose;
  return (
    <button
      type="button"
      className={`dashboard-layout-toggle${collapsed ? ' dashboard-layout-toggle--collapsed' : ''}`}
      aria-label={label}
      title={label}
      onClick={onToggle}
    >
      <Icon size={16} aria-hidden />
    </button>
  );
}
