// What the file on disk says just before a save, and the one way a deleted document is written
// back: a save never creates a file, so re-creating is its own command, sent only after the user
// agreed to it.
import { apiFetch, invokeCommand, isDesktopApp } from '../../shared/bridge/api';
import { markdownFileUrl } from '../../shared/bridge/docPaths';
import type { FileRecord } from '../../shared/documents/markdownFiles';

export const RECREATE_QUESTION = 'This file was deleted outside the app. Save your edits to create it again?';

/** same: the text the page loaded; changed: another text; deleted: no file; unknown: not readable now. */
export type DiskState = 'same' | 'changed' | 'deleted' | 'unknown';

export async function readDiskState(path: string, projectId: string | null, loadedText: string): Promise<DiskState> {
  try {
    const response = await apiFetch(markdownFileUrl(path, projectId));
    if (response.status === 404) return 'deleted';
    if (!response.ok) return 'unknown';
    const record = (await response.json()) as FileRecord | null;
    return (record?.content ?? '') === loadedText ? 'same' : 'changed';
  } catch {
    return 'unknown';
  }
}

/** Writes the document back at its path; the backend refuses a file that exists again. */
export function recreateDocument(path: string, projectId: string | null, content: string): Promise<FileRecord> {
  if (!isDesktopApp()) return Promise.reject(new Error('File not found'));
  return invokeCommand<FileRecord>('recreate_markdown_file', { projectId, path, content });
}
