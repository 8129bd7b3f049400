import { BrowserRouter, Navigate, Route, Routes } from 'react-router-dom';
import { DashboardLayout } from './components/DashboardLayout';
import { ProjectProvider } from './components/ProjectProvider';
import { ThemeProvider } from './components/ThemeProvider';
import { isDesktopApp } from './lib/api';
import { ROUTER_FUTURE } from './lib/routerFuture';

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<DashboardLayout />}>
        {isDesktopApp() && <Route index element={<Navigate to="/docs" replace />} />}
        {/* The Documentation page mounts here; until then "/docs" shows the frame alone. */}
        <Route path="docs" element={null} />
      </Route>
    </Routes>
  );
}

export default function App() {
  return (
    <ThemeProvider>
      <ProjectProvider>
        <BrowserRouter future={ROUTER_FUTURE}>
          <AppRoutes />
        </BrowserRouter>
      </ProjectProvider>
    </ThemeProvider>
  );
}
