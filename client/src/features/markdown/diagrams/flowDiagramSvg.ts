// A flow block as one plain SVG text for the exported page, from the same layout as the live
// diagram; the page's own script replays it with the play-order and node attributes.
import type { DiagramRendering } from './diagramRendering';
import { buildFlowLayout, CHAR_WIDTH, handleAnchor, type FlowLayout } from './flowLayout';

const DEFAULT_WIDTH = 220;
const DEFAULT_HEIGHT = 44;
const LABEL_PADDING = 16;
const FONT_SIZE = 13;
const LINE_HEIGHT = 18;
const MARGIN = 24;

export function escapeSvgText(value: string | null | undefined): string {
  return (value ?? '')
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;')
    .replace(/'/g, '&#39;');
}

export function wrapFlowLabel(label: string, available: number): string[] {
  const words = label.split(/\s+/).filter(Boolean);
  if (words.length === 0) return [''];
  const limit = Math.max(1, Math.floor(available / CHAR_WIDTH));
  const lines: string[] = [];
  let line = '';
  for (const word of words) {
    const candidate = line ? `${line} ${word}` : word;
    if (candidate.length <= limit || !line) line = candidate;
    else {
      lines.push(line);
      line = word;
    }
  }
  lines.push(line);
  return lines;
}

interface Box {
  id: string;
  x: number;
  y: number;
  width: number;
  height: number;
  label: string;
}

const horizontal = (side: string) => side === 'right' || side === 'left';

function edgeMarkup(edge: FlowLayout['edges'][number], boxes: Map<string, Box>): string | null {
  const from = boxes.get(edge.source);
  const to = boxes.get(edge.target);
  if (!from || !to) return null;
  const sourceSide = edge.sourceHandle ?? 'right';
  const targetSide = edge.targetHandle ?? 'left';
  const [x1, y1] = handleAnchor(from, sourceSide);
  const [x2, y2] = handleAnchor(to, targetSide);
  let d: string;
  if (horizontal(sourceSide) && horizontal(targetSide)) {
    const mx = (x1 + x2) / 2;
    d = `M ${x1} ${y1} L ${mx} ${y1} L ${mx} ${y2} L ${x2} ${y2}`;
  } else {
    const my = (y1 + y2) / 2;
    d = `M ${x1} ${y1} L ${x1} ${my} L ${x2} ${my} L ${x2} ${y2}`;
  }
  const back = edge.data?.isBackEdge === true;
  const stroke = back ? 'var(--text-muted, #94a3b8)' : 'var(--border-strong, #94a3b8)';
  const dash = back ? ' stroke-dasharray="5 4" stroke-opacity="0.7"' : '';
  const marker = back ? 'url(#flow-arrow-back)' : 'url(#flow-arrow)';
  let markup =
    `<path d="${d}" fill="none" stroke="${stroke}" stroke-width="1.6"${dash} marker-end="${marker}"` +
    ` data-flow-edge-target="${escapeSvgText(edge.target)}" data-flow-edge-back="${back}"/>`;
  if (edge.label) {
    const text = escapeSvgText(edge.label);
    // Where the layout placed it, clear of the labels before it.
    const offset = edge.data?.labelOffset ?? { x: 0, y: 0 };
    const cx = (x1 + x2) / 2 + offset.x;
    const cy = (y1 + y2) / 2 + offset.y;
    const w = 6 * text.length + 10;
    markup +=
      `<rect x="${cx - w / 2}" y="${cy - 9}" width="${w}" height="18" rx="4" fill="var(--bg-elevated, #12203a)"/>` +
      `<text x="${cx}" y="${cy + 4}" text-anchor="middle" font-family="var(--font-body, sans-serif)" font-size="11"` +
      ` fill="var(--text-secondary, #c2d2eb)">${text}</text>`;
  }
  return markup;
}

function nodeMarkup(box: Box): string {
  const lines = wrapFlowLabel(box.label, box.width - 2 * LABEL_PADDING);
  const top = box.y + (box.height - lines.length * LINE_HEIGHT) / 2 + FONT_SIZE;
  const centre = box.x + box.width / 2;
  const spans = lines
    .map((line, i) => `<tspan x="${centre}" y="${top + i * LINE_HEIGHT}">${escapeSvgText(line)}</tspan>`)
    .join('');
  return (
    `<g data-flow-node="${escapeSvgText(box.id)}">` +
    `<rect x="${box.x}" y="${box.y}" width="${box.width}" height="${box.height}" rx="10" ry="10"` +
    ` fill="var(--bg-surface, #0f1b31)" stroke="var(--border, #94a3b8)" stroke-width="1.5" data-flow-node-rect="true"/>` +
    `<text text-anchor="middle" font-family="var(--font-body, sans-serif)" font-size="13" font-weight="500"` +
    ` fill="var(--text-primary, #f8fbff)">${spans}</text></g>`
  );
}

const marker = (id: string, fill: string) =>
  `<marker id="${id}" markerWidth="10" markerHeight="10" refX="8" refY="3" orient="auto" markerUnits="strokeWidth">` +
  `<path d="M0,0 L8,3 L0,6 Z" fill="${fill}"/></marker>`;

export function flowDiagramSvg(definition: string | null | undefined): DiagramRendering {
  let layout: FlowLayout;
  try {
    layout = buildFlowLayout(definition ?? '');
  } catch (error) {
    return { error: error instanceof Error && error.message ? error.message : 'Unable to parse flow definition.' };
  }
  if (layout.nodes.length === 0) return { error: 'No nodes found in flow definition.' };

  const sized = layout.nodes.map((node) => ({
    node,
    width: node.width || DEFAULT_WIDTH,
    height: node.height || DEFAULT_HEIGHT,
  }));
  const minX = Math.min(...sized.map(({ node }) => node.position.x));
  const minY = Math.min(...sized.map(({ node }) => node.position.y));
  const maxX = Math.max(...sized.map(({ node, width }) => node.position.x + width));
  const maxY = Math.max(...sized.map(({ node, height }) => node.position.y + height));
  const width = Math.ceil(maxX - minX + 2 * MARGIN);
  const height = Math.ceil(maxY - minY + 2 * MARGIN);

  const boxes = new Map<string, Box>(
    sized.map(({ node, width: w, height: h }) => [
      node.id,
      {
        id: node.id,
        x: node.position.x + MARGIN - minX,
        y: node.position.y + MARGIN - minY,
        width: w,
        height: h,
        label: node.data?.label ?? node.id,
      },
    ]),
  );
  const edges = layout.edges
    .map((edge) => edgeMarkup(edge, boxes))
    .filter((markup): markup is string => markup !== null)
    .join('\n');
  const nodes = [...boxes.values()].map(nodeMarkup).join('\n');
  const playOrder = escapeSvgText(JSON.stringify(layout.playOrder ?? []));
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}" width="100%"` +
    ` style="max-width:${width}px;height:auto;display:block" data-flow-play-order="${playOrder}" role="img"` +
    ` aria-label="Process flow diagram"><defs>${marker('flow-arrow', 'var(--border-strong, #94a3b8)')}` +
    `${marker('flow-arrow-back', 'var(--text-muted, #94a3b8)')}</defs>${edges}${nodes}</svg>`;
  return { svg };
}
