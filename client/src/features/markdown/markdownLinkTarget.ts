import { assetUrl, docRoute, isExternalHref, isMarkdownPath, resolveDocTarget } from '../../shared/bridge/docPaths';
import { isCodeFilePath, rangesFromHash, type LineRange } from '../codeviewer/codeRefs';
import type { MarkdownLinkOptions } from './MarkdownRenderContext';

export type LinkTarget =
  | { kind: 'external'; href: string }
  | { kind: 'in-page'; href: string }
  | { kind: 'document'; href: string; path: string }
  | { kind: 'code'; href: string; path: string; ranges: LineRange[] }
  | { kind: 'project-file'; href: string; path: string };

type ClassifyOptions = Pick<MarkdownLinkOptions, 'activeProjectId' | 'basePath' | 'projectRoot' | 'onOpenCodeFile'> & {
  staticMode?: boolean;
};

export function classifyLink(href: string, options: ClassifyOptions): LinkTarget {
  if (isExternalHref(href)) return { kind: 'external', href };
  if (href.startsWith('#')) return { kind: 'in-page', href };
  const { path, fragment } = resolveDocTarget(options.basePath, href, options.projectRoot);
  // An exported page lives outside the program: the addresses of its routes and schemes lead
  // nowhere there, the target the document wrote does when the page is saved beside the files.
  if (options.staticMode) {
    if (isMarkdownPath(path)) return { kind: 'document', href, path };
    return isCodeFilePath(path) && !/\.html?$/i.test(path)
      ? { kind: 'code', href, path, ranges: rangesFromHash(fragment) }
      : { kind: 'project-file', href, path };
  }
  if (isMarkdownPath(path)) return { kind: 'document', href: docRoute(path), path };
  // The file itself is asked for; a fragment would become part of its name.
  const fileHref = assetUrl(path, options.activeProjectId);
  if (options.onOpenCodeFile && isCodeFilePath(path) && !/\.html?$/i.test(path)) {
    return { kind: 'code', href: fileHref, path, ranges: rangesFromHash(fragment) };
  }
  return { kind: 'project-file', href: fileHref, path };
}

export function isPlainLeftClick(event: {
  button: number;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}): boolean {
  return event.button === 0 && !event.ctrlKey && !event.metaKey && !event.shiftKey;
}
