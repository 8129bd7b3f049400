import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { ProjectProvider } from '../shared/projects/ProjectProvider';
import { ThemeProvider } from '../shared/theme/ThemeProvider';
import type { Project } from '../shared/projects/project';
import { ROUTER_FUTURE } from '../shared/routerFuture';
import { project } from './projects';

function LocationProbe() {
  const location = useLocation();
  return <span data-testid="location">{location.pathname + location.search}</span>;
}

// A browser-setting page under a project provider that already holds its projects.
export function renderServerPage(
  page: ReactNode,
  {
    path = '/',
    route = '/',
    projects = [project('p1', true, 'Alpha')],
    active = 'p1',
  }: {
    path?: string;
    route?: string;
    projects?: Project[];
    active?: string;
  } = {},
) {
  return render(
    <ThemeProvider>
      <ProjectProvider initialProjects={projects} initialActiveProjectId={active} skipInitialFetch>
        <MemoryRouter initialEntries={[path]} future={ROUTER_FUTURE}>
          <Routes>
            <Route
              path={route}
              element={
                <>
                  {page}
                  <LocationProbe />
                </>
              }
            />
            <Route path="*" element={<LocationProbe />} />
          </Routes>
        </MemoryRouter>
      </ProjectProvider>
    </ThemeProvider>,
  );
}
