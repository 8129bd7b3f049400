import type { JSX, MouseEvent } from 'react';
import type { ExtraProps } from 'react-markdown';
import { useNavigate } from 'react-router-dom';
import { isDesktopApp } from '../../shared/bridge/api';
import { docRoute } from '../../shared/bridge/docPaths';
import { openFileExternally } from '../../shared/bridge/openFileExternally';
import { classifyLink, isPlainLeftClick } from './markdownLinkTarget';
import { useMarkdownRender, type MarkdownLinkOptions } from './MarkdownRenderContext';

export type AnchorProps = JSX.IntrinsicElements['a'] & ExtraProps;

interface LinkProps extends AnchorProps {
  options: MarkdownLinkOptions;
}

// The main window never leaves the program: in the desktop app a project file that is not a
// document goes to the desktop's default handler.
function openWithDefaultHandler(path: string, projectId: string | null) {
  openFileExternally(projectId, path).catch((failure: unknown) => {
    console.error(`Could not open ${path}:`, failure);
  });
}

export function MarkdownLink({ options, node: _node, href, children, onClick, ...rest }: LinkProps) {
  if (!href) {
    return (
      <a {...rest} onClick={onClick}>
        {children}
      </a>
    );
  }
  const target = classifyLink(href, options);
  if (target.kind === 'external') {
    return (
      <a {...rest} href={target.href} target="_blank" rel="noopener noreferrer" onClick={onClick}>
        {children}
      </a>
    );
  }
  const handleClick = (event: MouseEvent<HTMLAnchorElement>) => {
    onClick?.(event);
    if (event.defaultPrevented || options.staticMode) return;
    if (target.kind === 'document') {
      if (options.onInternalLink && isPlainLeftClick(event)) {
        event.preventDefault();
        options.onInternalLink(target.path);
      }
    } else if (target.kind === 'code' && options.onOpenCodeFile && isPlainLeftClick(event)) {
      event.preventDefault();
      options.onOpenCodeFile({ path: target.path, ranges: target.ranges });
    } else if ((target.kind === 'project-file' || target.kind === 'code') && isDesktopApp() && event.button === 0) {
      // A modified click on a code link is handed to the desktop like any other project file.
      event.preventDefault();
      if (options.onOpenProjectFile) options.onOpenProjectFile(target.path);
      else openWithDefaultHandler(target.path, options.activeProjectId);
    }
  };
  return (
    <a {...rest} href={target.href} onClick={handleClick}>
      {children}
    </a>
  );
}

// Inside the router a document link opens the document when the caller gives no handler.
export function RoutedMarkdownLink({ options, ...props }: LinkProps) {
  const navigate = useNavigate();
  const onInternalLink = options.onInternalLink ?? ((path: string) => navigate(docRoute(path)));
  return <MarkdownLink {...props} options={{ ...options, onInternalLink }} />;
}

export function MarkdownAnchor(props: AnchorProps) {
  const render = useMarkdownRender();
  return render.staticMode ? (
    <MarkdownLink {...props} options={render} />
  ) : (
    <RoutedMarkdownLink {...props} options={render} />
  );
}
