import { unionOf } from './collections';

const CONTEXT_FILES = new Set([
  'feature_list.json',
  'progress.md',
  'package.json',
  'verification_state.json',
  'recommendation_feedback.json',
]);

// Paths the assistant may read: project-relative Markdown files and the server's own files.
export function isAssistantContextPath(path: string): boolean {
  const normalized = path.trim().replace(/\\/g, '/');
  if (normalized === '' || normalized.startsWith('../') || normalized.startsWith('/')) return false;
  return normalized.endsWith('.md') || CONTEXT_FILES.has(normalized);
}

export function assistantContextPaths(...lists: unknown[]): string[] {
  return unionOf(['progress.md', 'feature_list.json'], ...lists).filter(isAssistantContextPath);
}
