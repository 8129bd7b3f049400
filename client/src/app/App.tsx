import { Suspense, lazy, type ReactNode } from 'react';
import { BrowserRouter, Navigate, Route, Routes } from 'react-router-dom';
import { DashboardLayout } from './frame/DashboardLayout';
import { ProjectProvider } from '../shared/projects/ProjectProvider';
import { ThemeProvider } from '../shared/theme/ThemeProvider';
import { DocumentationPage } from '../features/docs/DocumentationPage';
import { isDesktopApp } from '../shared/bridge/api';
import { ROUTER_FUTURE } from '../shared/routerFuture';
import { ProjectsPage } from '../features/projects/ProjectsPage';

// The graph page brings the WebGL renderer; it loads only when the page is opened.
const DocGraphPage = lazy(() =>
  import('../features/graph/DocGraphPage').then((module) => ({ default: module.DocGraphPage })),
);
// The dashboard server's screens exist only in a browser; the desktop program never loads them.
const WorkSessionPage = lazy(() =>
  import('../features/dashboard/work/WorkSessionPage').then((module) => ({ default: module.WorkSessionPage })),
);
const FeaturesPage = lazy(() =>
  import('../features/dashboard/features/FeaturesPage').then((module) => ({ default: module.FeaturesPage })),
);
const FeatureGraphPage = lazy(() =>
  import('../features/dashboard/graph/FeatureGraphPage').then((module) => ({ default: module.FeatureGraphPage })),
);
const FileGraphPage = lazy(() =>
  import('../features/dashboard/graph/FileGraphPage').then((module) => ({ default: module.FileGraphPage })),
);
const GitActivityPage = lazy(() =>
  import('../features/dashboard/activity/GitActivityPage').then((module) => ({ default: module.GitActivityPage })),
);

function Lazy({ children }: { children: ReactNode }) {
  return <Suspense fallback={<div className="spinner" role="status" aria-label="Loading" />}>{children}</Suspense>;
}

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<DashboardLayout />}>
        {isDesktopApp() ? (
          <Route index element={<Navigate to="/docs" replace />} />
        ) : (
          <>
            <Route
              index
              element={
                <Lazy>
                  <WorkSessionPage />
                </Lazy>
              }
            />
            <Route
              path="features"
              element={
                <Lazy>
                  <FeaturesPage />
                </Lazy>
              }
            />
            <Route
              path="graph/deps"
              element={
                <Lazy>
                  <FeatureGraphPage />
                </Lazy>
              }
            />
            <Route
              path="graph/files"
              element={
                <Lazy>
                  <FileGraphPage />
                </Lazy>
              }
            />
            <Route
              path="graph/activity"
              element={
                <Lazy>
                  <GitActivityPage />
                </Lazy>
              }
            />
          </>
        )}
        <Route path="docs" element={<DocumentationPage />} />
        <Route path="docs/:path/*" element={<DocumentationPage />} />
        <Route path="projects" element={<ProjectsPage />} />
        <Route
          path="graph/docs"
          element={
            <Lazy>
              <DocGraphPage />
            </Lazy>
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
