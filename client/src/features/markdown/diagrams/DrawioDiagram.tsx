import { useEffect, useRef, useState, type CSSProperties } from 'react';
import {
  destroyDrawioViewer,
  ensureSvgViewBox,
  loadDrawioViewer,
  renderDrawioViewer,
  type DrawioViewerInstance,
} from './drawioViewer';
import { DIAGRAM_BOX_STYLE, DIAGRAM_STATUS_STYLE, DiagramFailure, errorMessage } from './DiagramFailure';
import { ExpandDiagramButton } from './ExpandDiagramButton';
import { useLightbox } from '../lightbox/LightboxContext';

interface DrawioDiagramProps {
  xml: string;
  /** Only renders the diagram again; the viewer has no themes. */
  theme: string;
}

type DrawioState = { status: 'empty' } | { status: 'loading' } | { status: 'ready' } | { status: 'error'; error: string };

// The viewer draws on white in every theme: diagrams carry their own colours.
const BOX_STYLE: CSSProperties = { ...DIAGRAM_BOX_STYLE, background: '#ffffff' };
const LOADING_HOST_STYLE: CSSProperties = { minWidth: 240 };

export function DrawioDiagram({ xml, theme }: DrawioDiagramProps) {
  const [state, setState] = useState<DrawioState>({ status: 'empty' });
  const hostRef = useRef<HTMLDivElement>(null);
  const lightbox = useLightbox();

  useEffect(() => {
    if (xml.trim() === '') {
      setState({ status: 'empty' });
      return;
    }
    let current = true;
    let instance: DrawioViewerInstance | null = null;
    setState({ status: 'loading' });
    loadDrawioViewer()
      .then((viewer) => {
        const host = hostRef.current;
        if (!current || !host) return;
        host.replaceChildren();
        instance = renderDrawioViewer(viewer, host, xml);
        setState({ status: 'ready' });
      })
      .catch((error: unknown) => {
        if (current) setState({ status: 'error', error: errorMessage(error, 'Unable to render draw.io diagram.') });
      });
    return () => {
      current = false;
      destroyDrawioViewer(instance, hostRef.current);
    };
  }, [xml, theme]);

  if (state.status === 'empty') return null;
  if (state.status === 'error') {
    return (
      <DiagramFailure
        data-drawio-state="error"
        message={`draw.io diagram unavailable: ${state.error}`}
        source={xml}
      />
    );
  }

  const expand = () => {
    const host = hostRef.current;
    if (!host || !lightbox) return;
    // A static copy: the live viewer stays where it is, the copy scales with the lightbox zoom.
    const copy = host.cloneNode(true) as HTMLElement;
    const svg = copy.querySelector('svg');
    if (svg) ensureSvgViewBox(svg);
    // On white, as in the page: diagrams carry their own colours.
    const html = `<div class="md-drawio-copy" style="background:#ffffff">${copy.innerHTML}</div>`;
    lightbox.open({ type: 'html', html, alt: 'draw.io diagram' });
  };

  const loading = state.status === 'loading';
  return (
    <div className="md-drawio" data-drawio-state={state.status} style={BOX_STYLE}>
      {loading && <div style={DIAGRAM_STATUS_STYLE}>Rendering draw.io diagram...</div>}
      <div ref={hostRef} aria-hidden={loading || undefined} style={loading ? LOADING_HOST_STYLE : undefined} />
      {!loading && lightbox && <ExpandDiagramButton onClick={expand} />}
    </div>
  );
}
