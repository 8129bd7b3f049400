import { Suspense, lazy } from 'react';
import { BrowserRouter, Navigate, Route, Routes } from 'react-router-dom';
import { DashboardLayout } from './components/DashboardLayout';
import { ProjectProvider } from './components/ProjectProvider';
import { ThemeProvider } from './components/ThemeProvider';
import { DocumentationPage } from './pages/docs/DocumentationPage';
import { isDesktopApp } from './lib/api';
import { ROUTER_FUTURE } from './lib/routerFuture';
import { ProjectsPage } from './pages/projects/ProjectsPage';

// The graph page brings the WebGL renderer; it loads only when the page is opened.
const DocGraphPage = lazy(() => import('./pages/graph/DocGraphPage').then((module) => ({ default: module.DocGraphPage })));

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<DashboardLayout />}>
        {isDesktopApp() && <Route index element={<Navigate to="/docs" replace />} />}
        <Route path="docs" element={<DocumentationPage />} />
        <Route path="docs/:path/*" element={<DocumentationPage />} />
        <Route path="projects" element={<ProjectsPage />} />
        <Route
          path="graph/docs"
          element={
            <Suspense fallback={<div className="spinner" role="status" aria-label="Loading" />}>
              <DocGraphPage />
            </Suspense>
          }
        />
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
