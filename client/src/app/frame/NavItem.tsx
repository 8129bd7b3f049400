import type { LucideIcon } from 'lucide-react';
import { NavLink, useLocation } from 'react-router-dom';
import { confirmLeave } from '../../shared/leaveGuard';

interface NavItemProps {
  to: string;
  icon: LucideIcon;
  label: string;
  exact?: boolean;
}

export function NavItem({ to, icon: Icon, label, exact = false }: NavItemProps) {
  const { pathname } = useLocation();
  return (
    <NavLink
      to={to}
      end={exact}
      onClick={(event) => {
        if (to !== pathname && !confirmLeave()) event.preventDefault();
      }}
      className={({ isActive }) => `nav-item${isActive ? ' nav-item--active' : ''}`}
    >
      <Icon size={15} aria-hidden />
      <span className="nav-item-label">{label}</span>
    </NavLink>
  );
}
