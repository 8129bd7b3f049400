// The records the backend answers for documents.

export interface MarkdownFileEntry {
  path: string;
  name: string;
  /** "." for a file in the project folder itself. */
  dir: string;
  size: number;
  lastModified: string;
  content?: string;
}

export interface FileRecord {
  path: string;
  name: string;
  content: string;
  size: number;
  lastModified: string;
}

export interface DocsChangedPayload {
  projectId?: string | null;
  paths?: string[];
}
