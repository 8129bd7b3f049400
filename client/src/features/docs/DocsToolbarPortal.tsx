import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';

interface DocsToolbarPortalProps {
  /** The top bar's slot, or null where the toolbar stays in place. */
  slot: HTMLElement | null;
  children?: ReactNode;
}

// The page's own toolbar goes into the top bar when the frame offers a slot.
export function DocsToolbarPortal({ slot, children }: DocsToolbarPortalProps) {
  if (children === null || children === undefined || children === false) return null;
  const toolbar = <div className="docs-toolbar">{children}</div>;
  return slot ? createPortal(toolbar, slot) : toolbar;
}
