// The desktop page's first screen waits for three answers in a row: the projects, the active
// project's file list, the default document (and then for the Markdown pipeline, unless the last
// start kept the document's tree). They are asked for as the script starts, each as soon as the
// one before it is in, instead of behind React's renders; the bridge keeps the answers for the
// hooks' first requests.
import { markdownFilesUrl, markdownFileUrl } from '../../shared/bridge/docPaths';
import {
  askEarly,
  earlyAnswerSucceeded as succeeded,
  forgetEarlyAnswer,
  pendingEarlyAnswer,
} from '../../shared/bridge/earlyRequests';
import { pickDefaultDocument } from '../../shared/documents/docsPage';
import { PROJECTS_URL, pickActiveProjectId, projectsOf, readStoredProjectId } from '../../shared/projects/project';
import { START_TREE_MAX_CHARS, startTreeKept } from '../markdown/chunks/startTree';
import { loadRehypeHighlight, mayNeedHighlight } from '../markdown/code/highlighter';
import { markdownPipeline } from '../markdown/markdownPipeline';
import { preprocessMarkdown } from '../markdown/markdownPreprocess';
import { DEFAULT_DOCUMENT_LOCATIONS } from './startScreen';

// The default document this start asked for, once the listing named it.
let openedPath = '';

/** The default document the start asked for, '' when it asked for none. */
export function earlyDocumentPath(): string {
  return openedPath;
}

/** The file list of the same project the page will pick, and the document it will open. */
export async function sendEarlyRequests(location: string): Promise<void> {
  openedPath = '';
  const asked = askEarly(PROJECTS_URL);
  // Most starts open the project of the last one: its list is asked for with the projects, not
  // after them. A guess the projects do not confirm is dropped.
  const stored = readStoredProjectId();
  if (stored) askEarly(markdownFilesUrl(stored));
  const projects = await asked;
  const projectId = succeeded(projects) ? pickActiveProjectId(projectsOf(projects.body), [stored]) : '';
  if (stored && projectId !== stored) forgetEarlyAnswer(markdownFilesUrl(stored));
  if (!projectId) return;
  const files = await (pendingEarlyAnswer(markdownFilesUrl(projectId)) ?? askEarly(markdownFilesUrl(projectId)));
  if (!succeeded(files) || !Array.isArray(files.body) || !DEFAULT_DOCUMENT_LOCATIONS.has(location)) return;
  const path = pickDefaultDocument(files.body);
  if (!path) return;
  openedPath = path;
  const opened = await askEarly(markdownFileUrl(path, projectId));
  const content = succeeded(opened) ? (opened.body as { content?: unknown } | null)?.content : null;
  if (typeof content !== 'string') return;
  // Code in the first document is highlighted as soon as it can be.
  if (mayNeedHighlight(content)) void loadRehypeHighlight().catch(() => undefined);
  // Unless the last start kept its tree, the first document needs the Markdown pipeline: the first
  // render waits for it too, so that the document is in the first screen drawn.
  const kept = content.length <= START_TREE_MAX_CHARS && startTreeKept(preprocessMarkdown(content));
  if (!kept) await markdownPipeline.load().catch(() => undefined);
}
