import { invokeCommand } from './api';
import { failureMessage } from './failureMessage';

// The backend's answer for a file that the desktop would run rather than show.
export const OPENING_WOULD_RUN = 'Opening this file would run it';

export function runQuestion(path: string): string {
  return `"${path}" is a program or launcher: opening it runs it. Run it anyway?`;
}

/** Hands a project file to the desktop's default handler, asking first when that would run it. */
export async function openFileExternally(projectId: string | null, path: string): Promise<void> {
  try {
    await invokeCommand('open_markdown_file_externally', { projectId, path });
  } catch (failure) {
    if (failureMessage(failure) !== OPENING_WOULD_RUN) throw failure;
    if (!window.confirm(runQuestion(path))) return;
    await invokeCommand('open_markdown_file_externally', { projectId, path, confirmRun: true });
  }
}
