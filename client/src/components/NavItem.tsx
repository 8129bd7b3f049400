import type { LucideIcon } from 'lucide-react';
import { NavLink } from 'react-router-dom';

interface NavItemProps {
  to: string;
  icon: LucideIcon;
  label: string;
  exact?: boolean;
}

export function NavItem({ to, icon: Icon, label, exact = false }: NavItemProps) {
  return (
    <NavLink
      to={to}
      end={exact}
      className={({ isActive }) => `nav-item${isActive ? ' nav-item--active' : ''}`}
    >
      <Icon size={15} aria-hidden />
      <span className="nav-item-label">{label}</span>
    </NavLink>
  );
}
