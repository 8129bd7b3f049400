import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { BrowserRouter, MemoryRouter, Route, Routes, useNavigate, useParams } from 'react-router-dom';
import { DocsHistoryButtons } from './DocsHistoryButtons';
import { docRoute } from '../../../shared/bridge/docPaths';
import { DOCS_HISTORY_STORAGE_KEY } from './docsHistory';
import { ROUTER_FUTURE } from '../../../shared/routerFuture';
import { reloadDocsHistory, useDocsHistory } from './useDocsHistory';

// Read at the moment of the move, as the page's own question would be.
let allowLeave = true;

function Page() {
  const params = useParams();
  const path = params['*'] ?? '';
  const [projectId, doc] = [path.split('/')[0], path.split('/').slice(1).join('/')];
  const navigate = useNavigate();
  const history = useDocsHistory(doc, projectId, () => allowLeave);
  return (
    <div>
      <DocsHistoryButtons {...history} onBack={history.goBack} onForward={history.goForward} />
      <output data-testid="open">{doc}</output>
      <input
        aria-label="path"
        onKeyDown={(event) => {
          if (event.key === 'Enter') navigate(docRoute(event.currentTarget.value));
        }}
      />
      <textarea aria-label="editor" />
    </div>
  );
}

function renderPage(Router: typeof MemoryRouter | typeof BrowserRouter = MemoryRouter) {
  const routes = (
    <Routes>
      <Route path="/docs/*" element={<Page />} />
    </Routes>
  );
  if (Router === BrowserRouter) {
    window.history.replaceState(null, '', '/docs/p/a.md');
    return render(<BrowserRouter future={ROUTER_FUTURE}>{routes}</BrowserRouter>);
  }
  return render(
    <MemoryRouter initialEntries={['/docs/p/a.md']} future={ROUTER_FUTURE}>
      {routes}
    </MemoryRouter>,
  );
}

async function open(user: ReturnType<typeof userEvent.setup>, path: string, projectId = 'p') {
  const input = screen.getByRole('textbox', { name: 'path' });
  await user.clear(input);
  await user.type(input, `${projectId}/${path}{Enter}`);
  await waitFor(() => expect(screen.getByTestId('open')).toHaveTextContent(path));
}

const back = () => screen.getByRole('button', { name: /^Back/ });
const forward = () => screen.getByRole('button', { name: /^Forward/ });

beforeEach(() => {
  allowLeave = true;
  reloadDocsHistory();
});

describe('useDocsHistory', () => {
  test('going back twice and opening another document drops the forward entries', async () => {
    const user = userEvent.setup();
    renderPage();
    await open(user, 'b.md');
    await open(user, 'c.md');
    expect(back()).toHaveAccessibleName('Back to b.md');
    expect(back()).toHaveAttribute('title', 'Back to b.md (Alt+←)');
    await user.click(back());
    await user.click(back());
    expect(screen.getByTestId('open')).toHaveTextContent('a.md');
    expect(forward()).toHaveAccessibleName('Forward to b.md');
    await open(user, 'd.md');
    expect(forward()).toBeDisabled();
    expect(forward()).toHaveAttribute('title', 'No next document');
    await user.click(back());
    expect(screen.getByTestId('open')).toHaveTextContent('a.md');
    expect(back()).toBeDisabled();
  });

  test('the shortcut works outside fields only, and unsaved edits may refuse the move', async () => {
    const user = userEvent.setup();
    renderPage();
    await open(user, 'b.md');
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'editor' }), { key: 'ArrowLeft', altKey: true });
    expect(screen.getByTestId('open')).toHaveTextContent('b.md');
    allowLeave = false;
    fireEvent.keyDown(document.body, { key: '[', metaKey: true });
    expect(screen.getByTestId('open')).toHaveTextContent('b.md');
    allowLeave = true;
    fireEvent.keyDown(document.body, { key: '[', metaKey: true });
    await waitFor(() => expect(screen.getByTestId('open')).toHaveTextContent('a.md'));
    fireEvent.keyDown(document.body, { key: 'ArrowRight', altKey: true });
    await waitFor(() => expect(screen.getByTestId('open')).toHaveTextContent('b.md'));
  });

  test('another project starts a fresh list', async () => {
    const user = userEvent.setup();
    renderPage();
    await open(user, 'b.md');
    await open(user, 'x.md', 'q');
    expect(back()).toBeDisabled();
  });

  test('a malformed stored value is ignored and replaced at the next visit', () => {
    window.sessionStorage.setItem(DOCS_HISTORY_STORAGE_KEY, '{"entries":"x"}');
    reloadDocsHistory();
    renderPage();
    expect(back()).toBeDisabled();
    const stored = JSON.parse(window.sessionStorage.getItem(DOCS_HISTORY_STORAGE_KEY)!);
    expect(stored.entries.map((entry: { path: string }) => entry.path)).toEqual(['a.md']);
  });

  test("with the web view's history the router's positions are kept and used", async () => {
    const user = userEvent.setup();
    renderPage(BrowserRouter);
    await open(user, 'b.md');
    await open(user, 'c.md');
    const stored = JSON.parse(window.sessionStorage.getItem(DOCS_HISTORY_STORAGE_KEY)!);
    expect(stored.entries.map((entry: { idx: number | null }) => entry.idx)).toEqual([0, 1, 2]);
    await user.click(back());
    await waitFor(() => expect(screen.getByTestId('open')).toHaveTextContent('b.md'));
  });
});
