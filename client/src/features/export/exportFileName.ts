/** The suggested name of a saved or downloaded export of the document at that path. */
export function exportFileName(documentPath: string | null | undefined): string {
  const base = (documentPath || 'document')
    .replace(/\.md$/i, '')
    .replace(/[^A-Za-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .toLowerCase();
  return `${base || 'document'}.html`;
}
