import { useState } from 'react';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useQuickSearch, type QuickSearchJump } from '../../hooks/useQuickSearch';
import { useSearchContent } from '../../hooks/useSearchContent';
import { QUICK_SEARCH_EVENT } from '../../lib/desktopEvents';
import type { MarkdownFileEntry } from '../../lib/markdownFiles';
import { installFakeHost, uninstallFakeHost } from '../../test/fakeHost';
import { quickSearchCommands } from '../../test/fakeQuickSearch';
import { markdownEntry } from '../../test/markdownEntries';
import { QuickSearchDialog } from './QuickSearchDialog';

const entry = (path: string, content: string): MarkdownFileEntry =>
  markdownEntry(path, content, { size: 1536 });


const FILES = [
  entry('README.md', 'Welcome. Foo is explained later: foo here.'),
  entry('guide/setup.md', 'Run the installer, then set\nup the tool.'),
  entry('guide/usage.md', 'Usage notes.'),
];

let selectDocument: (path: string) => boolean;
let onJump: (jump: QuickSearchJump | null) => void;

// The page lists without texts; the backend searches them.
function Page({ files = FILES }: { files?: MarkdownFileEntry[] }) {
  installFakeHost(quickSearchCommands(() => files));
  const [listing] = useState(() => files.map(withoutContent));
  const content = useSearchContent('p1', listing, false, true);
  const search = useQuickSearch({
    files: listing,
    ...content,
    selectDocument: (path) => selectDocument(path),
    onJump: (jump) => onJump(jump),
  });
  return (
    <>
      <button type="button" onClick={search.openDialog}>
        Search document content
      </button>
      <QuickSearchDialog search={search} openPath="README.md" />
    </>
  );
}

const withoutContent = ({ content: _content, ...rest }: MarkdownFileEntry): MarkdownFileEntry => rest;

beforeEach(() => {
  selectDocument = vi.fn(() => true);
  onJump = vi.fn();
});

afterEach(uninstallFakeHost);

const input = () => screen.getByRole('textbox', { name: 'Quick search documents' });
const status = () => screen.getByRole('status');
const rows = () => Array.from(document.querySelectorAll('[data-quick-search-index]'));
const selectedPath = () => document.querySelector('[data-quick-search-index][aria-selected="true"]')?.textContent;

async function openDialog(user: ReturnType<typeof userEvent.setup>) {
  await user.click(screen.getByRole('button', { name: 'Search document content' }));
  await waitFor(() => expect(rows().length).toBeGreaterThan(0));
  return screen.getByRole('dialog', { name: 'Quick search' });
}

describe('QuickSearchDialog', () => {
  test('opens with the shortcut and the menu event, and closes with Escape and outside clicks', async () => {
    render(<Page />);
    fireEvent.keyDown(window, { key: 'k', ctrlKey: true });
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    act(() => {
      window.dispatchEvent(new CustomEvent(QUICK_SEARCH_EVENT));
    });
    const dialog = screen.getByRole('dialog');
    fireEvent.mouseDown(dialog.parentElement!);
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  test('Escape closes only the dialog, not a full screen beneath it', async () => {
    const user = userEvent.setup();
    const beneath = vi.fn();
    window.addEventListener('keydown', beneath);
    render(<Page />);
    await openDialog(user);
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(beneath).not.toHaveBeenCalled();
    window.removeEventListener('keydown', beneath);
  });

  test.each([
    ['', '3 documents indexed'],
    ['#!?', '3 documents indexed'],
    ['foo', '1 matches in titles, paths, and content'],
  ])('the status line for %j reads %j', async (text, expected) => {
    const user = userEvent.setup();
    render(<Page />);
    await openDialog(user);
    if (text) await user.type(input(), text);
    await waitFor(() => expect(status()).toHaveTextContent(expected));
  });

  test('counts "100+" at the limit and names the toggles that are on', async () => {
    const user = userEvent.setup();
    const many = Array.from({ length: 250 }, (_, n) => entry(`d${n}.md`, 'common text'));
    render(<Page files={many} />);
    await openDialog(user);
    await user.type(input(), 'common');
    await waitFor(() => expect(status()).toHaveTextContent('100+ matches'));
    expect(rows()).toHaveLength(100);
    fireEvent.keyDown(input(), { code: 'KeyE', key: '€', altKey: true });
    fireEvent.keyDown(input(), { code: 'KeyC', key: 'ç', altKey: true });
    await waitFor(() =>
      expect(status()).toHaveTextContent('100+ matches in titles, paths, and content · exact · match case'),
    );
    expect(screen.getByRole('button', { name: 'Exact match' })).toHaveAttribute('aria-pressed', 'true');
  }, 20000);

  test('an empty result names the typed text', async () => {
    const user = userEvent.setup();
    render(<Page />);
    await openDialog(user);
    await user.type(input(), 'zebra');
    expect(await screen.findByText('No documents match "zebra".')).toBeInTheDocument();
  });

  test('arrows move the selection with wrap-around; the row of the open document is badged', async () => {
    const user = userEvent.setup();
    render(<Page />);
    const dialog = await openDialog(user);
    // Without a query: all documents by path.
    expect(within(rows()[2] as HTMLElement).getByText('Open now')).toBeInTheDocument();
    await user.keyboard('{ArrowUp}');
    expect(selectedPath()).toContain('README.md');
    expect(within(dialog).getAllByText('Project root')).toHaveLength(2);
    await user.keyboard('{ArrowDown}');
    expect(selectedPath()).toContain('guide/setup.md');
    expect(within(dialog).getByText('1.5 KB')).toBeInTheDocument();
    expect(within(dialog).getByText('Mar 5, 2025')).toBeInTheDocument();
  });

  test('Enter opens the selected result at the matched text', async () => {
    const user = userEvent.setup();
    render(<Page />);
    await openDialog(user);
    await user.type(input(), 'foo{Enter}');
    await waitFor(() => expect(onJump).toHaveBeenCalledWith({ path: 'README.md', query: 'Foo', occurrence: 0 }));
    expect(selectDocument).toHaveBeenCalledWith('README.md');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  test('exact mode finds the phrase across a line break and opens it from the matched card', async () => {
    const user = userEvent.setup();
    render(<Page />);
    const dialog = await openDialog(user);
    await user.click(screen.getByRole('button', { name: 'Exact match' }));
    await user.type(input(), 'set up');
    await waitFor(() => expect(status()).toHaveTextContent('1 matches'));
    await waitFor(() => expect(rows()).toHaveLength(1));
    expect(rows().map((row) => row.getAttribute('data-quick-search-index'))).toEqual(['0']);
    const card = dialog.querySelector('.quick-search-matched-card') as HTMLElement;
    expect(card.querySelector('mark.quick-search-match')).toHaveTextContent('set up');
    await user.click(card);
    await waitFor(() => expect(onJump).toHaveBeenCalledWith({ path: 'guide/setup.md', query: 'set up', occurrence: 0 }));
  });

  test('refusing to discard unsaved edits keeps the dialog open', async () => {
    const user = userEvent.setup();
    selectDocument = vi.fn(() => false);
    render(<Page />);
    await openDialog(user);
    await user.type(input(), 'usage{Enter}');
    await waitFor(() => expect(selectDocument).toHaveBeenCalledWith('guide/usage.md'));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(onJump).not.toHaveBeenCalled();
  });
});
