import { useContext } from 'react';
import { ProjectContext, type ProjectContextValue } from './ProjectProvider';

export function useProjects(): ProjectContextValue {
  const value = useContext(ProjectContext);
  if (!value) throw new Error('useProjects must be used within a ProjectProvider');
  return value;
}
