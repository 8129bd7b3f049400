import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import {
  destroyDrawioViewer,
  ensureSvgViewBox,
  loadDrawioViewer,
  renderDrawioViewer,
  type DrawioGraphViewer,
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

type DrawioState =
  | { status: 'empty' }
  | { status: 'loading' }
  | { status: 'drawing'; viewer: DrawioGraphViewer }
  | { status: 'ready' }
  | { status: 'error'; error: string };

// The viewer draws on white in every theme: diagrams carry their own colours.
const BOX_STYLE: CSSProperties = { ...DIAGRAM_BOX_STYLE, background: '#ffffff' };
const LOADING_HOST_STYLE: CSSProperties = { minWidth: 240 };

const initialState = (xml: string): DrawioState => (xml.trim() === '' ? { status: 'empty' } : { status: 'loading' });

export function DrawioDiagram({ xml, theme }: DrawioDiagramProps) {
  const [state, setState] = useState<DrawioState>(() => initialState(xml));
  const hostRef = useRef<HTMLDivElement>(null);
  // What the viewer drew, with the element it drew into: the ref is gone when the block unmounts.
  const drawn = useRef<{ instance: DrawioViewerInstance | null; host: HTMLElement } | null>(null);
  const lightbox = useLightbox();

  useEffect(() => {
    if (xml.trim() === '') {
      setState({ status: 'empty' });
      return;
    }
    let current = true;
    setState({ status: 'loading' });
    // A viewer loaded before answers at once, maybe before the box is in the page: it draws
    // once the box is there.
    loadDrawioViewer()
      .then((viewer) => {
        if (current) setState({ status: 'drawing', viewer });
      })
      .catch((error: unknown) => {
        if (current) setState({ status: 'error', error: errorMessage(error, 'Unable to render draw.io diagram.') });
      });
    return () => {
      current = false;
      const last = drawn.current;
      drawn.current = null;
      if (last) destroyDrawioViewer(last.instance, last.host);
    };
  }, [xml, theme]);

  useLayoutEffect(() => {
    if (state.status !== 'drawing') return;
    const host = hostRef.current;
    if (!host) return;
    try {
      host.replaceChildren();
      drawn.current = { instance: renderDrawioViewer(state.viewer, host, xml), host };
      setState({ status: 'ready' });
    } catch (error) {
      setState({ status: 'error', error: errorMessage(error, 'Unable to render draw.io diagram.') });
    }
    // Drawn for the text of the load that asked for it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [state]);

  if (state.status === 'empty') return null;
  if (state.status === 'error') {
    return (
      <DiagramFailure data-drawio-state="error" message={`draw.io diagram unavailable: ${state.error}`} source={xml} />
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

  const loading = state.status === 'loading' || state.status === 'drawing';
  return (
    <div className="md-drawio" data-drawio-state={loading ? 'loading' : 'ready'} style={BOX_STYLE}>
      {loading && <div style={DIAGRAM_STATUS_STYLE}>Rendering draw.io diagram...</div>}
      <div ref={hostRef} aria-hidden={loading || undefined} style={loading ? LOADING_HOST_STYLE : undefined} />
      {!loading && lightbox && <ExpandDiagramButton onClick={expand} />}
    </div>
  );
}
