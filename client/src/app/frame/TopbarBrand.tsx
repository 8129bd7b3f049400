import { useNavigate } from 'react-router-dom';
import { Logo } from './Logo';

export function TopbarBrand() {
  const navigate = useNavigate();
  return (
    <>
      <button
        type="button"
        className="topbar-brand"
        aria-label="Go to dashboard home"
        title="Go to dashboard home"
        onClick={() => navigate('/')}
      >
        <span className="topbar-brand-tile">
          <Logo variant="tile" size={38} />
        </span>
        <span>
          <span className="topbar-brand-title">vorlin</span>
          <span className="topbar-brand-subtitle">Project Control Center</span>
        </span>
      </button>
      <span className="topbar-separator" aria-hidden>
        /
      </span>
    </>
  );
}
