// Where quick search reads the project's texts: the file list with contents.
import { markdownFilesUrl } from '../../shared/bridge/docPaths';

export function contentListUrl(projectId: string): string {
  return markdownFilesUrl(projectId, true);
}
