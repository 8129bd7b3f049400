import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { ProjectProvider } from '../../shared/projects/ProjectProvider';
import { useProjects } from '../../shared/projects/useProjects';
import { ThemeProvider } from '../../shared/theme/ThemeProvider';
import type { DocGraph, GraphNode } from './docGraph';
import { ROUTER_FUTURE } from '../../shared/routerFuture';
import { installFakeHost, type FakeHost } from '../../test/fakeHost';
import { project } from '../../test/projects';
import type { LayoutReply, LayoutRequest } from './docGraphLayout';
import { DocGraphPage } from './DocGraphPage';

// The canvas needs WebGL and the layout a worker; both are replaced by recorders.
const canvases = vi.hoisted(() => [] as FakeCanvas[]);
interface FakeCanvas {
  onNodeClick: (node: GraphNode | null) => void;
  onPinNode: ((id: string, x: number | null, y: number | null) => void) | null;
  setGraph: ReturnType<typeof vi.fn>;
  updatePositions: ReturnType<typeof vi.fn>;
  zoomToFit: ReturnType<typeof vi.fn>;
  setQuery: ReturnType<typeof vi.fn>;
  setSelected: ReturnType<typeof vi.fn>;
  destroy: ReturnType<typeof vi.fn>;
}
vi.mock('./PixiGraph', () => ({
  PixiGraph: class {
    onPinNode = null;
    setGraph = vi.fn();
    updatePositions = vi.fn();
    zoomToFit = vi.fn();
    setQuery = vi.fn();
    setSelected = vi.fn();
    setTheme = vi.fn();
    forceRender = vi.fn();
    resize = vi.fn();
    destroy = vi.fn();
    constructor(
      _container: HTMLElement,
      _width: number,
      _height: number,
      public onNodeClick: (node: GraphNode | null) => void,
    ) {
      canvases.push(this as unknown as FakeCanvas);
    }
  },
}));

class FakeWorker {
  static started: FakeWorker[] = [];
  posted: LayoutRequest[] = [];
  terminated = false;
  onmessage: ((event: MessageEvent<LayoutReply>) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  constructor() {
    FakeWorker.started.push(this);
  }
  postMessage(request: LayoutRequest) {
    this.posted.push(request);
  }
  terminate() {
    this.terminated = true;
  }
  reply(reply: LayoutReply) {
    act(() => this.onmessage?.({ data: reply } as MessageEvent<LayoutReply>));
  }
}

const SIZE_KEYS = ['offsetWidth', 'offsetHeight', 'clientWidth', 'clientHeight'] as const;
beforeAll(() => {
  // jsdom lays nothing out; the canvas container gets a size of its own here.
  for (const key of SIZE_KEYS) {
    Object.defineProperty(HTMLElement.prototype, key, {
      configurable: true,
      get: () => (key.endsWith('Width') ? 800 : 600),
    });
  }
});
afterAll(() => {
  for (const key of SIZE_KEYS) delete (HTMLElement.prototype as unknown as Record<string, unknown>)[key];
});
beforeEach(() => {
  canvases.length = 0;
  FakeWorker.started = [];
  vi.stubGlobal('Worker', FakeWorker);
});
afterEach(() => vi.unstubAllGlobals());

const node = (id: string, linkCount: number, dir = '.'): GraphNode => ({
  id,
  label: id.split('/').pop()!,
  dir,
  linkCount,
});

const LINKED: DocGraph = {
  nodes: [node('a.md', 1), node('docs/b.md', 1, 'docs'), node('lonely.md', 0)],
  edges: [{ source: 'a.md', target: 'docs/b.md' }],
};
const ORPHANS: DocGraph = { nodes: [node('x.md', 0), node('y.md', 0)], edges: [] };

function Probe() {
  const location = useLocation();
  const { selectProject } = useProjects();
  return (
    <>
      <output data-testid="location">{location.pathname + location.search}</output>
      <button type="button" onClick={() => selectProject('q')}>
        Switch to q
      </button>
    </>
  );
}

let host: FakeHost;
function renderPage({ graph = LINKED as DocGraph | (() => unknown), entry = '/graph/docs', active = true } = {}) {
  host = installFakeHost({
    get_doc_graph: () => (typeof graph === 'function' ? graph() : graph),
    read_markdown_file: ({ path }) => ({
      path,
      name: 'b.md',
      content: `# Shown ${String(path)}`,
      size: 1,
      lastModified: '2025-01-01T00:00:00.000Z',
    }),
  });
  return render(
    <ThemeProvider>
      <ProjectProvider
        initialProjects={active ? [project('p'), project('q')] : []}
        initialActiveProjectId={active ? 'p' : ''}
        skipInitialFetch
      >
        <MemoryRouter initialEntries={[entry]} future={ROUTER_FUTURE}>
          <DocGraphPage />
          <Probe />
        </MemoryRouter>
      </ProjectProvider>
    </ThemeProvider>,
  );
}

const location = () => screen.getByTestId('location').textContent;
const canvas = async () => {
  await waitFor(() => expect(canvases).toHaveLength(1));
  return canvases[0];
};
const initOf = (worker: FakeWorker) => worker.posted.find((request) => request.type === 'init')!;

async function expectCounts(...texts: string[]) {
  for (const text of texts) expect(await screen.findByText(text)).toBeInTheDocument();
}

describe('DocGraphPage', () => {
  test('without an active project: empty counts, no worker and no "simulating…"', async () => {
    renderPage({ active: false });
    await expectCounts('0 docs', '0 links', '0 orphans');
    await canvas();
    expect(FakeWorker.started).toHaveLength(0);
    expect(screen.queryByText('simulating…')).not.toBeInTheDocument();
    expect(host.commandNames()).not.toContain('get_doc_graph');
  });

  test('lays out the visible graph, streams positions and ends with a fit', async () => {
    renderPage();
    await expectCounts('3 docs', '1 links', '1 orphans');
    const view = await canvas();
    await waitFor(() => expect(FakeWorker.started).toHaveLength(1));
    const [worker] = FakeWorker.started;
    await waitFor(() => expect(initOf(worker)).toBeDefined());
    expect(initOf(worker).data).toEqual({
      nodeList: [
        { id: 'a.md', linkCount: 1 },
        { id: 'docs/b.md', linkCount: 1 },
        { id: 'lonely.md', linkCount: 0 },
      ],
      linkList: LINKED.edges,
      width: 800,
      height: 600,
    });
    expect(screen.getByText('simulating…')).toBeInTheDocument();

    const positions = new Float32Array([1, 2, 3, 4, 5, 6]);
    worker.reply({ type: 'tick', positions });
    expect(view.updatePositions).toHaveBeenCalledWith(positions);
    worker.reply({ type: 'end' });
    expect(screen.queryByText('simulating…')).not.toBeInTheDocument();
    expect(view.zoomToFit).toHaveBeenCalledTimes(1);

    view.onPinNode!('a.md', 10, 20);
    view.onPinNode!('a.md', null, null);
    expect(worker.posted.slice(-2)).toEqual([
      { type: 'pin', data: { id: 'a.md', x: 10, y: 20 } },
      { type: 'unpin', data: { id: 'a.md' } },
    ]);
  });

  test('hiding orphans lays out only the connected nodes; the counts stay whole', async () => {
    const user = userEvent.setup();
    renderPage();
    await canvas();
    await waitFor(() => expect(FakeWorker.started).toHaveLength(1));
    await user.click(screen.getByRole('checkbox', { name: 'Show orphan nodes' }));
    await waitFor(() => expect(FakeWorker.started).toHaveLength(2));
    expect(FakeWorker.started[0].terminated).toBe(true);
    await waitFor(() => expect(initOf(FakeWorker.started[1])).toBeDefined());
    expect(initOf(FakeWorker.started[1]).data.nodeList.map(({ id }: { id: string }) => id)).toEqual([
      'a.md',
      'docs/b.md',
    ]);
    await expectCounts('3 docs', '1 links', '1 orphans');
  });

  test('a graph of only orphans, hidden, starts no worker and shows nothing to simulate', async () => {
    const user = userEvent.setup();
    renderPage({ graph: ORPHANS });
    const view = await canvas();
    await waitFor(() => expect(FakeWorker.started).toHaveLength(1));
    await user.click(screen.getByRole('checkbox', { name: 'Show orphan nodes' }));
    await waitFor(() => expect(FakeWorker.started[0].terminated).toBe(true));
    expect(FakeWorker.started).toHaveLength(1);
    expect(view.setGraph).toHaveBeenLastCalledWith([], []);
    expect(screen.queryByText('simulating…')).not.toBeInTheDocument();
    await expectCounts('2 docs', '0 links', '2 orphans');
  });

  test('the filter reaches the canvas trimmed and lower-cased; the panel collapses to its title', async () => {
    const user = userEvent.setup();
    renderPage();
    const view = await canvas();
    await user.type(screen.getByRole('textbox', { name: 'Filter document graph by name' }), '  Guide ');
    await waitFor(() => expect(view.setQuery).toHaveBeenLastCalledWith('guide'));
    await user.click(screen.getByRole('button', { name: 'Collapse document graph controls' }));
    expect(screen.queryByRole('textbox')).not.toBeInTheDocument();
    expect(screen.getByText('Document Graph')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Expand document graph controls' }));
    expect(screen.getByRole('textbox')).toHaveValue('  Guide ');
  });

  test('a failed load shows the status only, and Retry loads again', async () => {
    const user = userEvent.setup();
    let fail = true;
    renderPage({
      graph: () => {
        if (fail) throw { error: 'Project not found: p', status: 404 };
        return LINKED;
      },
    });
    expect(await screen.findByRole('alert')).toHaveTextContent(/^Error: HTTP 404$/);
    expect(screen.queryByText(/Project not found/)).not.toBeInTheDocument();
    expect(screen.queryByText('Document Graph')).not.toBeInTheDocument();
    fail = false;
    await user.click(screen.getByRole('button', { name: 'Retry' }));
    await expectCounts('3 docs');
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  test.each<[string, GraphNode, string[], boolean]>([
    [
      'a linked document',
      node('docs/b.md', 1, 'docs'),
      ['Markdown file', 'docs/b.md', '1', 'links', 'docs', 'directory'],
      true,
    ],
    [
      'an orphan',
      node('lonely.md', 0),
      ['Markdown file', 'lonely.md', '0', 'No links to or from this document.'],
      false,
    ],
    [
      'a missing file',
      { ...node('todo.md', 1), ghost: true },
      [
        'Missing file (ghost)',
        'This file does not exist yet. It is referenced by a [[wikilink]] but has no corresponding .md file.',
      ],
      false,
    ],
  ])('the detail card of %s', async (_label, clicked, texts, opens) => {
    renderPage();
    const view = await canvas();
    act(() => view.onNodeClick(clicked));
    const card = screen.getByRole('complementary', { name: 'Document details' });
    expect(within(card).getByRole('heading', { name: clicked.label })).toBeInTheDocument();
    for (const text of texts)
      expect(within(card).getAllByText((_, element) => element?.textContent === text).length).toBeGreaterThan(0);
    expect(within(card).queryByRole('button', { name: 'Open in viewer →' }) !== null).toBe(opens);
    expect(card).toHaveClass('doc-graph-card--open');

    act(() => view.onNodeClick(null));
    expect(card).not.toHaveClass('doc-graph-card--open');
    await waitFor(() => expect(within(card).queryByRole('heading')).not.toBeInTheDocument());
  });

  test('"Open in viewer →" opens the preview; Escape closes it and the URL loses "doc"', async () => {
    const user = userEvent.setup();
    renderPage();
    const view = await canvas();
    act(() => view.onNodeClick(node('docs/b.md', 1, 'docs')));
    await user.click(screen.getByRole('button', { name: 'Open in viewer →' }));
    const dialog = await screen.findByRole('dialog', { name: 'Document docs/b.md' });
    expect(await within(dialog).findByRole('heading', { name: 'Shown docs/b.md' })).toBeInTheDocument();
    expect(location()).toBe('/graph/docs?doc=docs%2Fb.md');
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(location()).toBe('/graph/docs');
  });

  test('the "doc" query opens the preview at once; closing it does not bring it back', async () => {
    const user = userEvent.setup();
    renderPage({ entry: '/graph/docs?doc=docs%2Fb.md' });
    const dialog = await screen.findByRole('dialog', { name: 'Document docs/b.md' });
    expect(await within(dialog).findByRole('heading', { name: 'Shown docs/b.md' })).toBeInTheDocument();
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(location()).toBe('/graph/docs');
    await expectCounts('3 docs');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  test('a project switch clears the selection, its card and the open preview', async () => {
    const user = userEvent.setup();
    renderPage();
    const view = await canvas();
    act(() => view.onNodeClick(node('docs/b.md', 1, 'docs')));
    await user.click(screen.getByRole('button', { name: 'Open in viewer →' }));
    await screen.findByRole('dialog', { name: 'Document docs/b.md' });
    await user.click(screen.getByRole('button', { name: 'Switch to q' }));
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(location()).toBe('/graph/docs');
    const card = document.querySelector<HTMLElement>('.doc-graph-card')!;
    expect(card).not.toHaveClass('doc-graph-card--open');
    expect(within(card).queryByRole('heading')).not.toBeInTheDocument();
    expect(view.setSelected).toHaveBeenLastCalledWith(null);
  });
});
