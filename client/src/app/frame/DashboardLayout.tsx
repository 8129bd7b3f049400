import { useRef, useState, type CSSProperties } from 'react';
import { Outlet } from 'react-router-dom';
import { useDesktopIntegration } from '../useDesktopIntegration';
import { useTopbarHeight } from './useTopbarHeight';
import { isNarrowWindow } from '../../shared/narrowWindow';
import { DesktopNotice } from './DesktopNotice';
import { DropOverlay } from './DropOverlay';
import { Sidebar } from './Sidebar';
import { SidebarToggle } from './SidebarToggle';
import { Topbar } from './Topbar';
import { TopbarSlotContext } from '../../shared/topbar/TopbarSlotContext';
import { UpdateProgressToast } from './UpdateProgressToast';

export function DashboardLayout() {
  const [collapsed, setCollapsed] = useState(isNarrowWindow);
  const [slot, setSlot] = useState<HTMLElement | null>(null);
  const { isDragging, notice, dismissNotice } = useDesktopIntegration();
  const main = useRef<HTMLDivElement>(null);
  const topbarHeight = useTopbarHeight(main);
  const rootStyle = topbarHeight ? ({ '--topbar-offset': `${topbarHeight}px` } as CSSProperties) : undefined;

  return (
    <div
      className={`dashboard-layout-root${collapsed ? ' dashboard-layout-root--sidebar-collapsed' : ''}`}
      style={rootStyle}
    >
      <div className="ambient-orb ambient-orb--primary" aria-hidden />
      <div className="ambient-orb ambient-orb--secondary" aria-hidden />
      {!collapsed && (
        <aside className="dashboard-layout-sidebar dashboard-layout-sidebar-panel">
          <Sidebar />
        </aside>
      )}
      <div className="dashboard-layout-main" ref={main}>
        <Topbar sidebarCollapsed={collapsed} slotRef={setSlot} />
        <main className="dashboard-layout-content">
          <SidebarToggle collapsed={collapsed} onToggle={() => setCollapsed((value) => !value)} />
          <TopbarSlotContext.Provider value={slot}>
            <Outlet />
          </TopbarSlotContext.Provider>
        </main>
      </div>
      {isDragging && <DropOverlay />}
      <div className="desktop-toasts">
        {notice && <DesktopNotice text={notice} onDismiss={dismissNotice} />}
        <UpdateProgressToast />
      </div>
    </div>
  );
}
