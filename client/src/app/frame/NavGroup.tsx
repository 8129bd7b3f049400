import { ChevronDown, ChevronRight, type LucideIcon } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { useLocation } from 'react-router-dom';

interface NavGroupProps {
  icon: LucideIcon;
  label: string;
  children?: ReactNode;
}

export function NavGroup({ icon: Icon, label, children }: NavGroupProps) {
  const { pathname } = useLocation();
  const inGroup = pathname.startsWith('/graph');
  const [open, setOpen] = useState(inGroup);
  const Chevron = open ? ChevronDown : ChevronRight;
  return (
    <div className="nav-group">
      <button
        type="button"
        className={`nav-item${open && inGroup ? ' nav-item--active' : ''}`}
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
      >
        <Icon size={15} aria-hidden />
        <span className="nav-item-label">{label}</span>
        <Chevron size={14} aria-hidden />
      </button>
      {open && <div className="nav-group-children">{children}</div>}
    </div>
  );
}
