// The desktop page's first screen waits for three answers in a row: the projects, the active
// project's file list, the default document (and then for the Markdown pipeline, unless the last
// start kept the document's tree). They are asked for as the script starts, each as
// soon as the one before it is in, instead of behind React's renders; the hooks then take the
// answer to their first request from here. What the start leaves untaken is dropped. Answers
// already in when React first renders seed that render, so that the first screen is committed once.
import { ParsedResponse, desktopAnswer, type DesktopAnswer } from './api';
import { markdownFilesUrl, markdownFileUrl } from './docPaths';
import { loadRehypeHighlight, mayNeedHighlight } from '../../features/markdown/code/highlighter';
import { markdownPipeline } from '../../features/markdown/markdownPipeline';
import { preprocessMarkdown } from '../../features/markdown/markdownPreprocess';
import { DEFAULT_DOCUMENT_LOCATIONS } from '../../features/start/startScreen';
import { START_TREE_MAX_CHARS, startTreeKept } from '../../features/markdown/chunks/startTree';
import { pickDefaultDocument } from '../documents/docsPage';
import { PROJECTS_URL, pickActiveProjectId, projectsOf, readStoredProjectId } from '../projects/project';

const early = new Map<string, Promise<DesktopAnswer>>();
// The early answers that are in, by URL, while still untaken.
const settled = new Map<string, DesktopAnswer>();
// The default document the start asked for, once the listing named it.
let openedPath = '';

function ask(url: string): Promise<DesktopAnswer> {
  const answer = desktopAnswer(url);
  early.set(url, answer);
  void answer.then((value) => {
    if (early.get(url) === answer) settled.set(url, value);
  });
  return answer;
}

function forget(url: string): void {
  early.delete(url);
  settled.delete(url);
}

const succeeded = (answer: DesktopAnswer) => answer.status >= 200 && answer.status < 300;

/** The early answer to a GET of this URL, once; undefined when none is waiting. */
export function takeEarlyAnswer(url: string): Promise<Response> | undefined {
  const answer = early.get(url);
  if (!answer) return undefined;
  forget(url);
  return answer.then(({ body, status }) => new ParsedResponse(body, status));
}

/** The start is over: later requests ask the backend again. */
export function dropEarlyAnswers(): void {
  early.clear();
  settled.clear();
  openedPath = '';
}

/**
 * The body of a successful early answer to this URL that is already in, without taking it: a
 * first render starts from it and then calls forgetEarlyAnswer instead of asking.
 */
export function settledEarlyBody(url: string): unknown {
  const answer = settled.get(url);
  return answer && succeeded(answer) ? answer.body : undefined;
}

export function forgetEarlyAnswer(url: string): void {
  forget(url);
}

/** The default document the start asked for, '' when it asked for none. */
export function earlyDocumentPath(): string {
  return openedPath;
}

/** The file list of the same project the page will pick, and the document it will open. */
export async function sendEarlyRequests(location: string): Promise<void> {
  const asked = ask(PROJECTS_URL);
  // Most starts open the project of the last one: its list is asked for with the projects, not
  // after them. A guess the projects do not confirm is dropped.
  const stored = readStoredProjectId();
  if (stored) ask(markdownFilesUrl(stored));
  const projects = await asked;
  const projectId = succeeded(projects) ? pickActiveProjectId(projectsOf(projects.body), [stored]) : '';
  if (stored && projectId !== stored) forget(markdownFilesUrl(stored));
  if (!projectId) return;
  const files = await (early.get(markdownFilesUrl(projectId)) ?? ask(markdownFilesUrl(projectId)));
  if (!succeeded(files) || !Array.isArray(files.body) || !DEFAULT_DOCUMENT_LOCATIONS.has(location)) return;
  const path = pickDefaultDocument(files.body);
  if (!path) return;
  openedPath = path;
  const opened = await ask(markdownFileUrl(path, projectId));
  const content = succeeded(opened) ? (opened.body as { content?: unknown } | null)?.content : null;
  if (typeof content !== 'string') return;
  // Code in the first document is highlighted as soon as it can be.
  if (mayNeedHighlight(content)) void loadRehypeHighlight().catch(() => undefined);
  // Unless the last start kept its tree, the first document needs the Markdown pipeline: the first
  // render waits for it too, so that the document is in the first screen drawn.
  const kept = content.length <= START_TREE_MAX_CHARS && startTreeKept(preprocessMarkdown(content));
  if (!kept) await markdownPipeline.load().catch(() => undefined);
}
