import type { CSSProperties } from 'react';
import type { DiagramRendering } from './diagramRendering';
import { ZoomableMedia } from '../lightbox/ZoomableMedia';
import { STATIC_FRAME_STYLE, StaticDiagramBlock } from './StaticDiagramBlock';

type Rendering = DiagramRendering | null | undefined;

const DRAWIO_FRAME_STYLE: CSSProperties = { ...STATIC_FRAME_STYLE, background: '#ffffff' };
const FLOW_FRAME_STYLE: CSSProperties = {
  margin: '4px 0 20px',
  borderRadius: 12,
  border: '1px solid var(--border)',
  background: 'var(--bg-elevated)',
  overflow: 'hidden',
};
const FLOW_CANVAS_STYLE: CSSProperties = { padding: '18px 18px 14px', overflowX: 'auto' };

// SVG text from our own renderers: Mermaid in strict mode, the sanitised draw.io copy, flowDiagramSvg.
const svgMarkup = (svg: string) => <div dangerouslySetInnerHTML={{ __html: svg }} />;

function StaticSvgBlock(props: { kind: 'mermaid' | 'drawio'; source: string; rendering: Rendering }) {
  const [name, frame] = props.kind === 'mermaid' ? ['Mermaid', STATIC_FRAME_STYLE] : ['draw.io', DRAWIO_FRAME_STYLE];
  const stateAttribute = `data-${props.kind}-state`;
  return (
    <StaticDiagramBlock
      stateAttribute={stateAttribute}
      noticePrefix={`${name} diagram unavailable: `}
      source={props.source}
      rendering={props.rendering}
      rendered={(svg) => (
        <ZoomableMedia
          {...{ [stateAttribute]: 'ready' }}
          style={frame}
          lightboxPayload={{ type: 'html', html: svg, alt: `${name} diagram` }}
        >
          {svgMarkup(svg)}
        </ZoomableMedia>
      )}
    />
  );
}

export function StaticMermaidBlock({ chart, rendering }: { chart: string; rendering: Rendering }) {
  return <StaticSvgBlock kind="mermaid" source={chart} rendering={rendering} />;
}

export function StaticDrawioBlock({ xml, rendering }: { xml: string; rendering: Rendering }) {
  return <StaticSvgBlock kind="drawio" source={xml} rendering={rendering} />;
}

export function StaticFlowBlock({ definition, rendering }: { definition: string; rendering: Rendering }) {
  return (
    <StaticDiagramBlock
      stateAttribute="data-flow-state"
      noticePrefix="Flow diagram unavailable: "
      source={definition}
      rendering={rendering}
      rendered={(svg) => (
        <div data-flow-state="ready" data-flow-static-block="true" style={FLOW_FRAME_STYLE}>
          <ZoomableMedia style={FLOW_CANVAS_STYLE} lightboxPayload={{ type: 'html', alt: 'Flow diagram' }}>
            <div data-flow-static-svg="true" dangerouslySetInnerHTML={{ __html: svg }} />
          </ZoomableMedia>
          <div className="flow-playbar" data-flow-static-playbar="true">
            <button type="button" className="flow-playbar-btn" data-flow-static-prev="true" aria-label="Previous step">
              ◀
            </button>
            <button
              type="button"
              className="flow-playbar-btn flow-playbar-btn--primary"
              data-flow-static-play="true"
              aria-label="Play"
            >
              ▶
            </button>
            <button type="button" className="flow-playbar-btn" data-flow-static-next="true" aria-label="Next step">
              ▶
            </button>
            <span className="flow-playbar-counter" data-flow-static-counter="true">
              Step — / 0
            </span>
          </div>
        </div>
      )}
    />
  );
}
