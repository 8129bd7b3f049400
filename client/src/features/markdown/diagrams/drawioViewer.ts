// The draw.io viewer: a published script served as a static file of our own and loaded on first use.

export const DRAWIO_VIEWER_URL = '/vendor/drawio-viewer.min.js';

export interface DrawioViewerInstance {
  graph?: { destroy?: () => void };
}

export interface DrawioGraphViewer {
  createViewerForElement: (element: Element, callback?: (viewer: DrawioViewerInstance) => void) => void;
}

interface DrawioWindow {
  GraphViewer?: DrawioGraphViewer;
  Graph?: { decompress?: (data: string) => string };
  mxIsElectron?: boolean;
  STENCIL_PATH?: string;
  SHAPES_PATH?: string;
  mxBasePath?: string;
  mxImageBasePath?: string;
  mxLoadStylesheets?: boolean;
  mxLoadResources?: boolean;
  MathJax?: unknown;
}

let loading: Promise<DrawioGraphViewer> | null = null;

const drawioWindow = () => window as unknown as DrawioWindow;

// The viewer points its stencil, shape and image folders at its public site unless told otherwise;
// here they stay on our own origin.
function keepViewerLocal(target: DrawioWindow) {
  target.STENCIL_PATH ??= '/vendor/drawio/stencils';
  target.SHAPES_PATH ??= '/vendor/drawio/shapes';
  target.mxBasePath ??= '/vendor/drawio/mxgraph/';
  target.mxImageBasePath ??= '/vendor/drawio/mxgraph/images';
  target.mxLoadStylesheets ??= false;
  target.mxLoadResources ??= false;
  // At start-up the viewer fetches MathJax from the draw.io site unless one is present; this
  // placeholder keeps it from doing so (formulas in diagrams then stay as written).
  target.MathJax ??= { skipStartupTypeset: true };
}

export function loadDrawioViewer(): Promise<DrawioGraphViewer> {
  if (loading) return loading;
  loading = new Promise<DrawioGraphViewer>((resolve, reject) => {
    if (typeof window === 'undefined' || typeof document === 'undefined') {
      reject(new Error('draw.io viewer requires a browser environment.'));
      return;
    }
    const target = drawioWindow();
    if (target.GraphViewer) {
      resolve(target.GraphViewer);
      return;
    }
    target.mxIsElectron = false;
    keepViewerLocal(target);
    let script = document.querySelector<HTMLScriptElement>('script[data-drawio-viewer="true"]');
    if (!script) {
      script = document.createElement('script');
      script.src = DRAWIO_VIEWER_URL;
      script.async = true;
      script.defer = true;
      script.setAttribute('data-drawio-viewer', 'true');
      document.head.appendChild(script);
    }
    const failed = (message: string) => {
      loading = null;
      // A later try adds a fresh script element.
      script?.remove();
      reject(new Error(message));
    };
    script.addEventListener('load', () => {
      if (target.GraphViewer) resolve(target.GraphViewer);
      else failed('draw.io viewer loaded but GraphViewer was not found.');
    });
    script.addEventListener('error', () => failed('Unable to load the draw.io viewer script.'));
  });
  return loading;
}

/** For tests: forget the shared load. */
export function resetDrawioViewerLoad() {
  loading = null;
}

export function drawioXml(text: string): string {
  const trimmed = text.trim();
  return trimmed.startsWith('<') ? trimmed : `<mxfile><diagram>${trimmed}</diagram></mxfile>`;
}

export function drawioViewerConfig(xml: string) {
  return { highlight: '#0000ff', nav: true, resize: true, toolbar: 'zoom layers', lightbox: false, xml };
}

/** Draws the block into the host; resolves with the viewer instance (to destroy it later). */
export function renderDrawioViewer(
  viewer: DrawioGraphViewer,
  host: HTMLElement,
  text: string,
): DrawioViewerInstance | null {
  const decompress = drawioWindow().Graph?.decompress;
  const xml = sanitizeDrawioXml(drawioXml(text), decompress);
  host.setAttribute('data-mxgraph', JSON.stringify(drawioViewerConfig(xml)));
  let instance: DrawioViewerInstance | null = null;
  // The viewer calls back synchronously for inline XML.
  viewer.createViewerForElement(host, (created) => {
    instance = created;
  });
  return instance;
}

export function destroyDrawioViewer(instance: DrawioViewerInstance | null, host: HTMLElement | null) {
  try {
    instance?.graph?.destroy?.();
  } catch {
    // A viewer that fails to tear down still leaves the block.
  }
  if (host) host.replaceChildren();
}

export function ensureSvgViewBox(svg: SVGSVGElement) {
  if (svg.hasAttribute('viewBox')) return;
  const fromStyle = (property: string) => {
    const match = new RegExp(`(?:^|;)\\s*${property}\\s*:\\s*([\\d.]+)px`).exec(svg.getAttribute('style') ?? '');
    return match ? Number(match[1]) : NaN;
  };
  // A percentage is no size of its own (the viewer writes width="100%").
  const size = (attribute: string, minimum: string) => {
    const match = /^\s*([\d.]+)(?:px)?\s*$/.exec(svg.getAttribute(attribute) ?? '');
    return match ? Number(match[1]) : fromStyle(minimum);
  };
  let width = size('width', 'min-width');
  let height = size('height', 'min-height');
  if ((!Number.isFinite(width) || !Number.isFinite(height)) && typeof svg.getBBox === 'function') {
    try {
      const box = svg.getBBox();
      if (!Number.isFinite(width)) width = box.width;
      if (!Number.isFinite(height)) height = box.height;
    } catch {
      // Not measurable (not laid out); the SVG keeps its fixed size.
    }
  }
  if (width > 0 && height > 0) svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
}

// Diagram text is untrusted: no link may run script and nothing may pull a remote image or font.
const UNSAFE_LINK = /^(?:javascript|vbscript|data):/i;
const REMOTE = /^(?:[a-z][a-z0-9+.-]*:)?\/\//i;
const DATA_IMAGE = /^data:image\//i;
// The viewer's own in-page actions (show a layer, open a page) carry no script.
const VIEWER_ACTION = /^data:action\/json,/i;

function unsafeLink(value: string): boolean {
  // Browsers ignore control characters and blanks inside a scheme.
  // eslint-disable-next-line no-control-regex -- control characters are what it removes
  const compact = value.replace(/[\u0000-\u0020]/g, '');
  return UNSAFE_LINK.test(compact) && !VIEWER_ACTION.test(compact);
}

function cleanStyle(style: string): string {
  return style
    .split(';')
    .filter((entry) => {
      const at = entry.indexOf('=');
      if (at < 0) return true;
      const key = entry.slice(0, at).trim().toLowerCase();
      const value = entry.slice(at + 1).trim();
      if (key === 'image' || key === 'imagesrc')
        return !REMOTE.test(value) && (DATA_IMAGE.test(value) || !unsafeLink(value));
      if (key === 'fontsource') return false;
      if (key === 'link') return !unsafeLink(value);
      return true;
    })
    .join(';');
}

function cleanLabelHtml(html: string): string {
  const doc = new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html');
  doc.querySelectorAll('script, iframe, object, embed, link, meta, base, style').forEach((element) => element.remove());
  for (const element of Array.from(doc.body.querySelectorAll('*'))) {
    for (const attribute of Array.from(element.attributes)) {
      const name = attribute.name.toLowerCase();
      const value = attribute.value.trim();
      const dropped =
        name.startsWith('on') ||
        ((name === 'href' || name === 'xlink:href' || name === 'action' || name === 'formaction') &&
          unsafeLink(value)) ||
        ((name === 'src' || name === 'srcset' || name === 'background' || name === 'poster') && REMOTE.test(value)) ||
        (name === 'src' && unsafeLink(value) && !DATA_IMAGE.test(value)) ||
        (name === 'style' && /url\s*\(/i.test(value));
      if (dropped) element.removeAttribute(attribute.name);
    }
  }
  return doc.body.innerHTML;
}

function cleanElement(element: Element) {
  for (const attribute of Array.from(element.attributes)) {
    const name = attribute.name.toLowerCase();
    const value = attribute.value;
    if (name === 'link' && unsafeLink(value.trim())) element.removeAttribute(attribute.name);
    else if (name === 'style') element.setAttribute(attribute.name, cleanStyle(value));
    else if (value.includes('<')) element.setAttribute(attribute.name, cleanLabelHtml(value));
  }
}

/**
 * The diagram with links that would run script, remote images and web fonts removed. Compressed
 * diagram pages are expanded first (with the viewer's own decompressor) so that they are checked
 * too; a page that cannot be expanded is dropped. Text that is not XML is passed on unchanged for
 * the viewer to report.
 */
export function sanitizeDrawioXml(xml: string, decompress?: (data: string) => string): string {
  const doc = new DOMParser().parseFromString(xml, 'application/xml');
  if (doc.getElementsByTagName('parsererror').length > 0) return xml;
  for (const diagram of Array.from(doc.getElementsByTagName('diagram'))) {
    const hasElements = Array.from(diagram.childNodes).some((node) => node.nodeType === 1);
    const packed = diagram.textContent?.trim() ?? '';
    if (hasElements || packed === '') continue;
    let expanded: Document | null = null;
    try {
      expanded = decompress ? new DOMParser().parseFromString(decompress(packed), 'application/xml') : null;
    } catch {
      expanded = null;
    }
    diagram.textContent = '';
    if (expanded && expanded.getElementsByTagName('parsererror').length === 0) {
      diagram.appendChild(doc.importNode(expanded.documentElement, true));
    }
  }
  for (const element of Array.from(doc.getElementsByTagName('*'))) cleanElement(element);
  return new XMLSerializer().serializeToString(doc);
}
