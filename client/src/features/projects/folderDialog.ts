// Loaded on first use only: the host's native folder picker.
import { invokeCommand } from '../../shared/bridge/api';

export const FOLDER_DIALOG_COMMAND = 'plugin:dialog|open';
export const FOLDER_DIALOG_TITLE = 'Choose a project folder';

export interface FolderDialogOptions {
  directory: true;
  multiple: false;
  defaultPath?: string;
  title: string;
}

export function folderDialogOptions(defaultPath: string): FolderDialogOptions {
  const options: FolderDialogOptions = { directory: true, multiple: false, title: FOLDER_DIALOG_TITLE };
  if (defaultPath !== '') options.defaultPath = defaultPath;
  return options;
}

/** The chosen folder, or null when the user cancelled. */
export async function openFolderDialog(defaultPath: string): Promise<string | null> {
  const chosen = await invokeCommand<unknown>(FOLDER_DIALOG_COMMAND, {
    options: folderDialogOptions(defaultPath),
  });
  return typeof chosen === 'string' ? chosen : null;
}
