import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { MemoryRouter, useLocation, useNavigationType } from 'react-router-dom';
import { ROUTER_FUTURE } from '../../shared/routerFuture';
import { installFakeHost, type FakeHost } from '../../test/fakeHost';
import { project } from '../../test/projects';
import { ProjectProvider } from '../../shared/projects/ProjectProvider';
import { ThemeProvider } from '../../shared/theme/ThemeProvider';
import { DocumentPreviewModal } from './DocumentPreviewModal';

const DOCUMENTS: Record<string, string> = {
  'guide/a.md': '# A\n\nSee [the other](b.md) and [outside](https://example.com).',
  'guide/b.md': '# B\n\nSecond document.',
};

function Probe() {
  const location = useLocation();
  return (
    <output data-testid="location" data-navigation={useNavigationType()}>
      {location.pathname + location.search}
    </output>
  );
}

function Owner({ initial }: { initial: string }) {
  const [path, setPath] = useState(initial);
  return (
    <>
      <button type="button" onClick={() => setPath('guide/a.md')}>
        Open in viewer
      </button>
      <DocumentPreviewModal filePath={path} onClose={() => setPath('')} />
      <Probe />
    </>
  );
}

let host: FakeHost;
function renderOwner(initial = 'guide/a.md', entry = '/graph/docs') {
  host = installFakeHost({
    read_markdown_file: ({ path }) => {
      const content = DOCUMENTS[String(path)];
      if (content === undefined) throw { error: 'File not found', status: 404 };
      return {
        path,
        name: String(path).split('/').pop(),
        content,
        size: content.length,
        lastModified: '2025-01-01T00:00:00.000Z',
      };
    },
  });
  return render(
    <ThemeProvider>
      <ProjectProvider initialProjects={[project('p')]} initialActiveProjectId="p" skipInitialFetch>
        <MemoryRouter initialEntries={[entry]} future={ROUTER_FUTURE}>
          <Owner initial={initial} />
        </MemoryRouter>
      </ProjectProvider>
    </ThemeProvider>,
  );
}

const location = () => screen.getByTestId('location');

describe('DocumentPreviewModal', () => {
  test('shows the document and names it in the "doc" parameter; closing removes it again', async () => {
    const user = userEvent.setup();
    renderOwner();
    const dialog = await screen.findByRole('dialog', { name: 'Document guide/a.md' });
    expect(await screen.findByRole('heading', { name: 'A' })).toBeInTheDocument();
    expect(location()).toHaveTextContent('/graph/docs?doc=guide%2Fa.md');
    expect(location().dataset.navigation).toBe('PUSH');
    await waitFor(() => expect(dialog).toHaveFocus());
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(location()).toHaveTextContent(/^\/graph\/docs$/);
    expect(location().dataset.navigation).toBe('REPLACE');
  });

  test('a link inside shows the linked document in the dialog, and the parameter follows', async () => {
    const user = userEvent.setup();
    renderOwner('guide/a.md', '/graph/docs?view=x');
    await user.click(await screen.findByRole('link', { name: 'the other' }));
    expect(await screen.findByRole('heading', { name: 'B' })).toBeInTheDocument();
    expect(screen.getByRole('dialog', { name: 'Document guide/a.md' })).toBeInTheDocument();
    expect(location()).toHaveTextContent('/graph/docs?view=x&doc=guide%2Fb.md');
    await user.click(screen.getByRole('button', { name: 'Close' }));
    expect(location()).toHaveTextContent(/^\/graph\/docs\?view=x$/);
  });

  test('Tab keeps the focus inside the dialog, both ways', async () => {
    const user = userEvent.setup();
    renderOwner();
    const dialog = await screen.findByRole('dialog');
    await screen.findByRole('heading', { name: 'A' });
    const close = screen.getByRole('button', { name: 'Close' });
    const outside = screen.getByRole('link', { name: 'outside' });
    await user.tab();
    expect(close).toHaveFocus();
    await user.tab({ shift: true });
    expect(outside).toHaveFocus();
    await user.tab();
    // From the last candidate (the copy buttons come after the links when there are code blocks).
    expect(close).toHaveFocus();
    expect(dialog.contains(document.activeElement)).toBe(true);
  });

  test('a failed read shows the message and the dialog stays usable', async () => {
    const user = userEvent.setup();
    renderOwner('guide/missing.md');
    expect(await screen.findByRole('alert')).toHaveTextContent('Error loading file: File not found');
    await user.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(host.commandNames()).toEqual(['read_markdown_file']);
  });

  test('nothing is shown without a path', () => {
    renderOwner('');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    act(() => screen.getByRole('button', { name: 'Open in viewer' }).click());
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });
});
