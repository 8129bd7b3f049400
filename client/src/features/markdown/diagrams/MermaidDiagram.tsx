import { useEffect, useId, useLayoutEffect, useRef, useState } from 'react';
import { renderMermaid } from './mermaidRender';
import { DIAGRAM_BOX_STYLE, DIAGRAM_STATUS_STYLE, DiagramFailure, errorMessage } from './DiagramFailure';
import { ZoomableMedia } from '../lightbox/ZoomableMedia';

interface MermaidDiagramProps {
  chart: string;
  theme: string;
}

interface MermaidState {
  error: string;
  loading: boolean;
  svg: string;
}

const EMPTY: MermaidState = { error: '', loading: false, svg: '' };

export function MermaidDiagram({ chart, theme }: MermaidDiagramProps) {
  const renderId = `mermaid-${useId().replace(/[^A-Za-z0-9_-]/g, '-')}`;
  const [state, setState] = useState<MermaidState>(EMPTY);
  const svgHolder = useRef<HTMLDivElement>(null);
  const bind = useRef<((element: Element) => void) | undefined>(undefined);

  useEffect(() => {
    if (chart.trim() === '') {
      setState(EMPTY);
      return;
    }
    let current = true;
    setState((previous) => ({ error: '', loading: true, svg: previous.svg }));
    renderMermaid(renderId, chart, theme, { wanted: () => current }).then(
      (result) => {
        if (!current || !result) return;
        bind.current = result.bindFunctions;
        setState({ error: '', loading: false, svg: result.svg });
      },
      (error: unknown) => {
        if (!current) return;
        setState({ error: errorMessage(error, 'Unable to render Mermaid diagram.'), loading: false, svg: '' });
      },
    );
    return () => {
      current = false;
    };
  }, [chart, renderId, theme]);

  // Interactive diagrams (clicks, tooltips) are wired once the SVG is in the page.
  useLayoutEffect(() => {
    if (state.loading || !state.svg || !svgHolder.current || !bind.current) return;
    bind.current(svgHolder.current);
    bind.current = undefined;
  }, [state]);

  if (state.error) {
    return (
      <DiagramFailure
        data-mermaid-state="error"
        message={`Mermaid diagram unavailable: ${state.error}`}
        source={chart}
      />
    );
  }
  if (!state.loading && !state.svg) return null;
  return (
    <ZoomableMedia
      className="md-mermaid"
      data-mermaid-state={state.loading ? 'loading' : 'ready'}
      style={state.loading ? { ...DIAGRAM_BOX_STYLE, minWidth: 240 } : DIAGRAM_BOX_STYLE}
      lightboxPayload={state.loading ? null : { type: 'html', html: state.svg, alt: 'Mermaid diagram' }}
    >
      {state.loading && <div style={DIAGRAM_STATUS_STYLE}>Rendering Mermaid diagram...</div>}
      {/* Mermaid's own output in strict mode: labels are escaped and sanitised by it. */}
      <div ref={svgHolder} dangerouslySetInnerHTML={{ __html: state.svg }} />
    </ZoomableMedia>
  );
}
