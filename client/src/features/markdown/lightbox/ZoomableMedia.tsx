import { createElement, type CSSProperties, type HTMLAttributes, type MouseEvent, type ReactNode } from 'react';
import { useLightbox, type LightboxPayload } from './LightboxContext';

interface ZoomableMediaProps extends HTMLAttributes<HTMLElement> {
  as?: string;
  children?: ReactNode;
  lightboxPayload?: LightboxPayload | null;
  style?: CSSProperties;
}

export function ZoomableMedia({
  as = 'div',
  children,
  lightboxPayload,
  className,
  onClick,
  ...rest
}: ZoomableMediaProps) {
  const lightbox = useLightbox();
  if (!lightboxPayload) return createElement(as, { ...rest, className, onClick }, children);
  const classes = className ? `md-zoomable ${className}` : 'md-zoomable';
  const hint = (
    <span className="md-zoomable-hint" aria-hidden="true" key="hint">
      ⛶
    </span>
  );
  if (!lightbox) {
    // Static markup: the exported page's own script opens these.
    return createElement(
      as,
      {
        ...rest,
        className: classes,
        title: 'Click to expand',
        'data-zoomable': 'true',
        'data-zoomable-alt': lightboxPayload.alt ?? '',
      },
      children,
      hint,
    );
  }
  const open = (event: MouseEvent<HTMLElement>) => {
    onClick?.(event);
    lightbox.open(lightboxPayload);
  };
  return createElement(as, { ...rest, className: classes, title: 'Click to expand', onClick: open }, children, hint);
}
