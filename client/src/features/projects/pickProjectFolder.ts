// The dialog module is a chunk of its own, fetched the first time a folder is picked.
export async function pickProjectFolder(defaultPath: string): Promise<string | null> {
  const { openFolderDialog } = await import('./folderDialog');
  return openFolderDialog(defaultPath);
}
