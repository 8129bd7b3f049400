// Where quick search reads the project's texts: the file list with contents.
import { apiUrl } from './api';

export function contentListUrl(projectId: string): string {
  return apiUrl('/api/markdown-files', projectId, { includeContent: '1' });
}
