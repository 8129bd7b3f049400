import { useEffect, useLayoutEffect, useRef, useState, type MouseEvent } from 'react';
import { createPortal } from 'react-dom';
import { nextFocusTarget } from '../../../shared/focusTrap';
import type { LightboxPayload } from './LightboxContext';
import { MAX_ZOOM, MIN_ZOOM, zoomIn, zoomOut } from './lightboxZoom';
import { usePanning } from './usePanning';

interface LightboxOverlayProps {
  payload: LightboxPayload;
  onClose: () => void;
}

const stop = (event: MouseEvent) => event.stopPropagation();

export function LightboxOverlay({ payload, onClose }: LightboxOverlayProps) {
  const [zoom, setZoom] = useState(1);
  const overlayRef = useRef<HTMLDivElement>(null);
  const contentRef = useRef<HTMLDivElement>(null);
  const htmlRef = useRef<HTMLDivElement>(null);
  const startPan = usePanning(contentRef);
  const isNode = payload.type === 'node';

  // On the window in the capture phase: the lightbox is on top of everything, dialogs included,
  // so its keys are its own.
  useEffect(() => {
    const onKeyDown = (event: globalThis.KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        event.stopPropagation();
        onClose();
      } else if (event.key === 'Tab' && overlayRef.current) {
        event.preventDefault();
        event.stopPropagation();
        nextFocusTarget(overlayRef.current, document.activeElement, event.shiftKey)?.focus();
      } else if (!isNode && (event.key === '+' || event.key === '=')) setZoom(zoomIn);
      else if (!isNode && event.key === '-') setZoom(zoomOut);
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [onClose, isNode]);

  // Focus moves into the dialog and returns where it was when the dialog closes.
  useEffect(() => {
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    overlayRef.current?.querySelector<HTMLElement>('.md-lightbox-close')?.focus();
    return () => before?.focus();
  }, []);

  // Mermaid caps its SVG at its natural width inline; the copy fills the zoom area instead, so
  // that it scales with the zoom.
  useLayoutEffect(() => {
    const svg = htmlRef.current?.querySelector('svg');
    svg?.style.removeProperty('max-width');
    svg?.style.removeProperty('max-height');
  }, [payload]);

  const wrapStyle = isNode ? undefined : { width: `${zoom * 100}%`, height: `${zoom * 100}%` };

  return createPortal(
    <div
      ref={overlayRef}
      className="md-lightbox-overlay"
      role="dialog"
      aria-modal="true"
      aria-label={payload.alt || 'Expanded view'}
      onClick={onClose}
    >
      {!isNode && (
        <div className="md-lightbox-toolbar" onClick={stop}>
          <button
            type="button"
            className="md-lightbox-zoom-btn"
            aria-label="Zoom out"
            disabled={zoom <= MIN_ZOOM}
            onClick={() => setZoom(zoomOut)}
          >
            −
          </button>
          <span className="md-lightbox-zoom-level">{Math.round(zoom * 100)}%</span>
          <button
            type="button"
            className="md-lightbox-zoom-btn"
            aria-label="Zoom in"
            disabled={zoom >= MAX_ZOOM}
            onClick={() => setZoom(zoomIn)}
          >
            +
          </button>
        </div>
      )}
      <button type="button" className="md-lightbox-close" aria-label="Close" onClick={onClose}>
        ×
      </button>
      <div
        ref={contentRef}
        className={isNode ? 'md-lightbox-content md-lightbox-content--node' : 'md-lightbox-content'}
        onClick={stop}
        onMouseDown={isNode ? undefined : startPan}
      >
        {isNode ? (
          payload.node
        ) : (
          <div className="md-lightbox-zoom-wrap" style={wrapStyle}>
            {payload.type === 'image' ? (
              <img src={payload.src} alt={payload.alt ?? ''} draggable={false} />
            ) : (
              // Markup from our own renderers: Mermaid's strict output or a copy of the viewer's SVG.
              <div
                ref={htmlRef}
                className="md-lightbox-html"
                dangerouslySetInnerHTML={{ __html: payload.html ?? '' }}
              />
            )}
          </div>
        )}
      </div>
    </div>,
    document.body,
  );
}
