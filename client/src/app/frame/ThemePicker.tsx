import { Palette } from 'lucide-react';
import { useTheme } from '../../shared/theme/useTheme';
import { THEMES } from '../../shared/theme/themes';

export function ThemePicker() {
  const { theme, setTheme } = useTheme();
  return (
    <div className="dashboard-topbar-theme-picker" role="group" aria-label="Theme">
      <span className="theme-picker-label">
        <Palette size={14} aria-hidden />
        Theme
      </span>
      {THEMES.map((option) => {
        const active = option.value === theme;
        return (
          <button
            key={option.value}
            type="button"
            className={`theme-picker-button${active ? ' theme-picker-button--active' : ''}`}
            title={`Switch to ${option.label} theme`}
            aria-pressed={active}
            onClick={() => setTheme(option.value)}
          >
            {option.shortLabel}
          </button>
        );
      })}
    </div>
  );
}
