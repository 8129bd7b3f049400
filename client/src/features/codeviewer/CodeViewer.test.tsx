import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router-dom';
import { describe, expect, it, vi } from 'vitest';
import { ROUTER_FUTURE } from '../../shared/routerFuture';
import { deferred } from '../../test/deferred';
import { installFakeHost, type FakeHost } from '../../test/fakeHost';
import { project } from '../../test/projects';
import { MarkdownView } from '../markdown/MarkdownView';
import { DocumentPreviewModal } from '../preview/DocumentPreviewModal';
import { ProjectProvider } from '../../shared/projects/ProjectProvider';
import { ThemeProvider } from '../../shared/theme/ThemeProvider';

const MAIN_PY = Array.from({ length: 40 }, (_, i) => `value_${i + 1} = ${i + 1}`).join('\n');
const DATA_CSV = 'name,count\nCrab,10\nant,2\nbee,\nDove,1,000\n';
const FILES: Record<string, string> = {
  'src/main.py': MAIN_PY,
  'data.csv': DATA_CSV,
  'page.js': '<script>alert(1)</script>',
};
const FAILURES: Record<string, { error: string; status: number }> = {
  'blob.dat': { error: 'Binary files cannot be previewed', status: 415 },
  'big.log': { error: 'File is too large to preview', status: 413 },
};

let host: FakeHost;
function setup(content: string, resolved: Record<string, string | null> = {}) {
  host = installFakeHost({
    resolve_code_refs: ({ refs }) => ({
      resolved: Object.fromEntries((refs as string[]).map((ref) => [ref, resolved[ref] ?? null])),
    }),
    read_code_file: ({ path }) => {
      const key = String(path);
      if (FAILURES[key]) throw FAILURES[key];
      if (FILES[key] === undefined) throw { error: 'File not found', status: 404 };
      return {
        path,
        name: key.split('/').pop(),
        content: FILES[key],
        size: FILES[key].length,
        lastModified: '2025-01-01T00:00:00.000Z',
      };
    },
  });
  const tree = (text: string) => (
    <ThemeProvider>
      <ProjectProvider initialProjects={[project('p')]} initialActiveProjectId="p" skipInitialFetch>
        <MemoryRouter future={ROUTER_FUTURE}>
          <MarkdownView content={text} basePath="docs/readme.md" />
        </MemoryRouter>
      </ProjectProvider>
    </ThemeProvider>
  );
  const view = render(tree(content));
  return { ...view, rerenderWith: (text: string) => view.rerender(tree(text)) };
}

const resolveCalls = () => host.invoke.mock.calls.filter(([command]) => command === 'resolve_code_refs');

describe('code references', () => {
  it('resolves the distinct references once and opens the viewer at the named lines', async () => {
    const user = userEvent.setup();
    setup('Run `src/main.py#L3-L5`, see `main.py:3-5`, `src/main.py` and `gone.py`.\n\n```\n`inside.py`\n```', {
      'src/main.py': 'src/main.py',
      'main.py': 'src/main.py',
    });
    const refs = await screen.findAllByRole('link', { name: /main\.py/ });
    expect(resolveCalls()).toHaveLength(1);
    expect(resolveCalls()[0][1]).toEqual({
      projectId: 'p',
      from: 'docs/readme.md',
      refs: ['src/main.py', 'main.py', 'gone.py'],
    });
    expect(refs).toHaveLength(3);
    expect(refs[1]).toHaveAttribute('title', 'Open src/main.py');
    expect(refs[1]).toHaveAttribute('data-code-path', 'src/main.py');
    expect(screen.getByText('gone.py')).not.toHaveClass('md-code-ref');

    await user.click(refs[1]);
    const dialog = await screen.findByRole('dialog', { name: 'Code preview: src/main.py' });
    expect(within(dialog).getByText('L3-5')).toBeInTheDocument();
    await waitFor(() => expect(dialog.querySelectorAll('[data-highlighted="true"]')).toHaveLength(3));
    const named = [...dialog.querySelectorAll('[data-highlighted="true"]')].map((row) => row.getAttribute('data-line'));
    expect(named).toEqual(['3', '4', '5']);
    expect(within(dialog).getByText('40 lines')).toBeInTheDocument();
    expect(dialog.parentElement?.parentElement).toBe(document.body);

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('drops an answer for an older document and opens a reference on Enter', async () => {
    const older = deferred<unknown>();
    const { rerenderWith } = setup('`a.py`');
    host.handle('resolve_code_refs', ({ refs }) =>
      (refs as string[])[0] === 'a.py' ? older.promise : { resolved: { 'b.py': 'src/main.py' } },
    );
    await waitFor(() => expect(resolveCalls()).toHaveLength(1), { timeout: 2000 });
    rerenderWith('`b.py`');
    const ref = await screen.findByRole('link', { name: 'b.py' });
    await act(async () => older.resolve({ resolved: { 'a.py': 'src/main.py' } }));
    expect(screen.getByRole('link', { name: 'b.py' })).toBe(ref);

    ref.focus();
    fireEvent.keyDown(ref, { key: 'Enter' });
    expect(await screen.findByRole('dialog', { name: 'Code preview: src/main.py' })).toBeInTheDocument();
  });

  it('sends nothing for a document without references', async () => {
    setup('# Title\n\nNo references, only `x = 1`.');
    await new Promise((resolve) => setTimeout(resolve, 400));
    expect(resolveCalls()).toHaveLength(0);
  });
});

describe('code viewer', () => {
  it('opens a linked file, finds with marks and keeps the keys from the page', async () => {
    const user = userEvent.setup();
    const pageKeys = vi.fn();
    window.addEventListener('keydown', pageKeys);
    setup('[main](../src/main.py#L12)');
    await user.click(screen.getByRole('link', { name: 'main' }));
    const dialog = await screen.findByRole('dialog', { name: 'Code preview: src/main.py' });
    expect(within(dialog).getByText('L12')).toBeInTheDocument();
    await within(dialog).findByText('40 lines');

    await user.keyboard('{Control>}f{/Control}');
    const input = await within(dialog).findByRole('textbox', { name: 'Find in file' });
    await waitFor(() => expect(input).toHaveFocus());
    await user.type(input, 'value_1 ');
    await waitFor(() => expect(within(dialog).getByText('1 / 1')).toBeInTheDocument());
    expect(dialog.querySelector('.code-viewer-match--active')?.textContent).toBe('value_1 ');

    await user.clear(input);
    await user.type(input, 'VALUE_3');
    await waitFor(() => expect(within(dialog).getByText(/\/ 11$/)).toBeInTheDocument());
    await user.keyboard('{Alt>}c{/Alt}');
    await waitFor(() => expect(within(dialog).getByText('No results')).toBeInTheDocument());
    expect(within(dialog).getByRole('button', { name: 'Match case' })).toHaveAttribute('aria-pressed', 'true');

    await user.keyboard('{Escape}');
    expect(within(dialog).queryByRole('search')).toBeNull();
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(pageKeys).not.toHaveBeenCalledWith(expect.objectContaining({ key: 'f' }));
    window.removeEventListener('keydown', pageKeys);
  }, 20000);

  it.each([
    ['blob.dat', 'Binary files cannot be previewed'],
    ['big.log', 'File is too large to preview'],
    ['none.py', 'File not found'],
  ])('shows the backend message for %s', async (path, message) => {
    const user = userEvent.setup();
    setup(`[file](../${path})`);
    await user.click(screen.getByRole('link', { name: 'file' }));
    const dialog = await screen.findByRole('dialog');
    await waitFor(() => expect(dialog).toHaveTextContent(`Cannot open ${path}: ${message}`));
  });

  it('shows markup in a file as text', async () => {
    const user = userEvent.setup();
    setup('[page](../page.js)');
    await user.click(screen.getByRole('link', { name: 'page' }));
    const dialog = await screen.findByRole('dialog');
    await waitFor(() => expect(dialog).toHaveTextContent('<script>alert(1)</script>'));
    expect(dialog.querySelector('script')).toBeNull();
  });

  it.each([
    ['content that is not text', { path: 'odd.js', name: 'odd.js', content: 42 }],
    ['no content', { path: 'odd.js', name: 'odd.js' }],
    ['an answer that is not a record', null],
  ])('opens a file whose answer has %s as empty text', async (_name, answer) => {
    const user = userEvent.setup();
    setup('[odd](../odd.js)');
    host.handle('read_code_file', () => answer);
    await user.click(screen.getByRole('link', { name: 'odd' }));
    const dialog = await screen.findByRole('dialog');
    expect(await within(dialog).findByText('1 lines')).toBeInTheDocument();
    expect(dialog.querySelectorAll('[data-line]')).toHaveLength(1);
  });

  it('keeps the maximized state in local storage', async () => {
    const user = userEvent.setup();
    setup('[main](../src/main.py)');
    await user.click(screen.getByRole('link', { name: 'main' }));
    await user.click(await screen.findByRole('button', { name: 'Maximize' }));
    expect(window.localStorage.getItem('vorlin.codeViewer.maximized')).toBe('true');
    await user.click(screen.getByRole('button', { name: 'Close code preview' }));
    await user.click(screen.getByRole('link', { name: 'main' }));
    const restore = await screen.findByRole('button', { name: 'Restore default size' });
    expect(restore).toHaveAttribute('aria-pressed', 'true');
  });
});

describe('table view', () => {
  const cellTexts = (table: HTMLElement, column: number) =>
    within(table)
      .getAllByRole('row')
      .slice(1)
      .map((row) => within(row).getAllByRole('cell')[column].textContent);

  it('shows a CSV file as a table that sorts, filters and toggles its header', async () => {
    const user = userEvent.setup();
    setup('[data](../data.csv)');
    await user.click(screen.getByRole('link', { name: 'data' }));
    const table = await screen.findByRole('table', { name: 'Table: data.csv' });
    expect(screen.getByText('4 rows · 3 columns · comma separated')).toBeInTheDocument();
    expect(cellTexts(table, 0)).toEqual(['Crab', 'ant', 'bee', 'Dove']);

    const count = screen.getByTitle('count — click to sort');
    await user.click(count);
    expect(cellTexts(table, 1)).toEqual(['1', '2', '10', '']);
    expect(count.parentElement).toHaveAttribute('aria-sort', 'ascending');
    await user.click(count);
    expect(cellTexts(table, 1)).toEqual(['10', '2', '1', '']);
    await user.click(count);
    expect(cellTexts(table, 0)).toEqual(['Crab', 'ant', 'bee', 'Dove']);

    await user.type(screen.getByRole('searchbox', { name: 'Filter rows' }), 'AB');
    await waitFor(() => expect(screen.getByText('1 of 4 rows · 3 columns · comma separated')).toBeInTheDocument());
    expect(table.querySelector('mark.csv-table-match')?.textContent).toBe('ab');
    await user.clear(screen.getByRole('searchbox', { name: 'Filter rows' }));

    await user.click(screen.getByRole('checkbox', { name: 'First row is header' }));
    expect(screen.getByTitle('Column 1 — click to sort')).toBeInTheDocument();
    expect(cellTexts(table, 0)[0]).toBe('name');

    await user.click(screen.getByRole('button', { name: /Text/ }));
    expect(await screen.findByText('6 lines')).toBeInTheDocument();
  }, 20000);

  it('starts in the text view when lines are named', async () => {
    const user = userEvent.setup();
    setup('[data](../data.csv#L2)');
    await user.click(screen.getByRole('link', { name: 'data' }));
    const dialog = await screen.findByRole('dialog');
    await waitFor(() => expect(dialog.querySelector('[data-line="2"]')).toHaveAttribute('data-highlighted', 'true'));
    expect(within(dialog).queryByRole('table')).toBeNull();
  });
});

describe('from the document preview', () => {
  it('opens over the preview, and Escape closes the viewer before the preview', async () => {
    const user = userEvent.setup();
    setup('');
    host.handle('read_markdown_file', ({ path }) => ({
      path,
      name: 'readme.md',
      content: '# Readme\n\n[main](../src/main.py#L2)',
      size: 10,
      lastModified: '2025-01-01T00:00:00.000Z',
    }));
    const onClose = vi.fn();
    render(
      <ThemeProvider>
        <ProjectProvider initialProjects={[project('p')]} initialActiveProjectId="p" skipInitialFetch>
          <MemoryRouter future={ROUTER_FUTURE}>
            <DocumentPreviewModal filePath="docs/readme.md" onClose={onClose} />
          </MemoryRouter>
        </ProjectProvider>
      </ThemeProvider>,
    );
    await user.click(await screen.findByRole('link', { name: 'main' }));
    const viewer = await screen.findByRole('dialog', { name: 'Code preview: src/main.py' });
    await user.keyboard('{Escape}');
    expect(viewer).not.toBeInTheDocument();
    expect(onClose).not.toHaveBeenCalled();
    await user.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
