import { useState } from 'react';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useQuickSearch, type QuickSearchJump } from './useQuickSearch';
import { useSearchContent } from './useSearchContent';
import { QUICK_SEARCH_EVENT } from '../../shared/bridge/desktopEvents';
import type { MarkdownFileEntry } from '../../shared/documents/markdownFiles';
import { installFakeHost, uninstallFakeHost, type CommandHandler } from '../../test/fakeHost';
import { quickSearchCommands } from '../../test/fakeQuickSearch';
import { markdownEntry } from '../../test/markdownEntries';
import { QuickSearchDialog } from './QuickSearchDialog';

const entry = (path: string, content: string): MarkdownFileEntry => markdownEntry(path, content, { size: 1536 });

const FILES = [
  entry('README.md', 'Welcome. Foo is explained later: foo here.'),
  entry('guide/setup.md', 'Run the installer, then set\nup the tool.'),
  entry('guide/usage.md', 'Usage notes.'),
];

let selectDocument: (path: string) => boolean;
let onJump: (jump: QuickSearchJump | null) => void;

// The page lists without texts; the backend searches them.
function Page({ files = FILES, commands }: { files?: MarkdownFileEntry[]; commands?: Record<string, CommandHandler> }) {
  installFakeHost({ ...quickSearchCommands(() => files), ...commands });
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

  // jsdom lays nothing out: the list is 400 px high, rows alternate 100 and 140 px, and the
  // rows move up as the list scrolls.
  const VIEW = 400;
  const heightOf = (index: number) => (index % 2 === 0 ? 100 : 140);
  // Where a drawn row ends in the list: after the padding that stands in for the rows above the
  // drawn ones, and the drawn rows before it.
  const bottomOf = (index: number) => {
    const list = document.querySelector<HTMLElement>('.quick-search-results > div')!;
    let bottom = parseFloat(list.style.paddingTop || '0');
    for (const row of rows()) {
      const at = Number(row.getAttribute('data-quick-search-index'));
      bottom += heightOf(at);
      if (at === index) return bottom;
    }
    throw new Error(`row ${index} is not drawn`);
  };
  const many = Array.from({ length: 120 }, (_, n) => entry(`d${String(n).padStart(3, '0')}.md`, 'common text'));
  function layOutRows() {
    const scrollerOf = (element: HTMLElement) => element.closest<HTMLElement>('.quick-search-results');
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
      return this.classList.contains('quick-search-results') ? VIEW : 0;
    });
    vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
      const index = this.getAttribute('data-quick-search-index');
      return index === null ? 0 : heightOf(Number(index));
    });
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
      const scroller = scrollerOf(this);
      const top = scroller && this.parentElement === scroller ? -scroller.scrollTop : 0;
      return { top, bottom: top, left: 0, right: 0, width: 0, height: 0, x: 0, y: top, toJSON: () => ({}) };
    });
  }

  test('the first answer is drawn only as far as the view reaches, never in full first', async () => {
    layOutRows();
    const user = userEvent.setup();
    render(<Page files={many} />);
    // Rows drawn and taken away again before anything scrolled count as drawn too.
    let removed = 0;
    const rowsIn = (node: Node) =>
      node instanceof HTMLElement
        ? node.matches('[data-quick-search-index]')
          ? 1
          : node.querySelectorAll('[data-quick-search-index]').length
        : 0;
    const watch = new MutationObserver((records) => {
      for (const record of records) for (const node of record.removedNodes) removed += rowsIn(node);
    });
    watch.observe(document.body, { childList: true, subtree: true });
    await openDialog(user);
    await waitFor(() => expect(status()).toHaveTextContent('documents indexed'));
    watch.disconnect();
    expect(rows().length).toBeGreaterThan(0);
    expect(rows().length + removed).toBeLessThan(12);
    vi.restoreAllMocks();
  });

  test('draws only the rows in view and keeps the selected one in view through the keys', async () => {
    layOutRows();
    const user = userEvent.setup();
    render(<Page files={many} />);
    await openDialog(user);
    const scroller = document.querySelector<HTMLElement>('.quick-search-results')!;
    const drawn = () => rows().map((row) => Number(row.getAttribute('data-quick-search-index')));
    await user.type(input(), 'common');
    await waitFor(() => expect(status()).toHaveTextContent('100+ matches'));
    expect(drawn()[0]).toBe(0);
    expect(drawn().length).toBeLessThan(10);

    // Up from the first row wraps to the last, which is drawn and scrolled to the bottom edge.
    await user.keyboard('{ArrowUp}');
    expect(selectedPath()).toContain('d099.md');
    expect(scroller.scrollTop).toBe(bottomOf(99) - VIEW);
    expect(drawn()).toContain(99);
    expect(drawn()).not.toContain(0);
    await user.keyboard('{ArrowDown}');
    expect(selectedPath()).toContain('d000.md');
    expect(scroller.scrollTop).toBe(0);
    await user.keyboard('{ArrowDown}{ArrowDown}{ArrowDown}{ArrowDown}');
    expect(selectedPath()).toContain('d004.md');
    expect(scroller.scrollTop).toBe(bottomOf(4) - VIEW);

    // Scrolling draws the rows scrolled to; Enter still opens the selected one.
    scroller.scrollTop = 6000;
    fireEvent.scroll(scroller);
    expect(drawn().every((index) => index > 40 && index < 70)).toBe(true);
    expect(drawn()).not.toContain(4);
    await user.keyboard('{Enter}');
    await waitFor(() => expect(selectDocument).toHaveBeenCalledWith('d004.md'));
    vi.restoreAllMocks();
  }, 20000);

  test('settles when the list cannot scroll to the selected row', async () => {
    // A list 400 px high of 100 px rows whose scroll stays at the top (not laid out to its height yet).
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
      return this.classList.contains('quick-search-results') ? 400 : 0;
    });
    vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
      return this.hasAttribute('data-quick-search-index') ? 100 : 0;
    });
    vi.spyOn(HTMLElement.prototype, 'scrollTop', 'get').mockReturnValue(0);
    vi.spyOn(HTMLElement.prototype, 'scrollTop', 'set').mockImplementation(() => {});
    const user = userEvent.setup();
    const many = Array.from({ length: 120 }, (_, n) => entry(`d${String(n).padStart(3, '0')}.md`, 'common text'));
    render(<Page files={many} />);
    await openDialog(user);
    await user.type(input(), 'common');
    await waitFor(() => expect(status()).toHaveTextContent('100+ matches'));
    // Up wraps to the last row, out of reach; down comes back to the first.
    await user.keyboard('{ArrowUp}{ArrowDown}');
    expect(selectedPath()).toContain('d000.md');
    vi.restoreAllMocks();
  }, 20000);

  test('an empty result names the typed text', async () => {
    const user = userEvent.setup();
    render(<Page />);
    await openDialog(user);
    await user.type(input(), 'zebra');
    expect(await screen.findByText('No documents match "zebra".')).toBeInTheDocument();
  });

  test('each keystroke asks once, from its input event, before the dialog renders it', async () => {
    const user = userEvent.setup();
    // What the dialog said when each search was asked; the typed texts match nothing.
    const asked: [string, string | null][] = [];
    const { quick_search: answer } = quickSearchCommands(() => FILES);
    const quick_search: CommandHandler = (args) => {
      asked.push([String(args.text), document.querySelector('.quick-search-results p')?.textContent ?? null]);
      return answer(args);
    };
    render(<Page commands={{ quick_search }} />);
    await openDialog(user);
    asked.length = 0;
    await user.type(input(), 'zq');
    expect(await screen.findByText('No documents match "zq".')).toBeInTheDocument();
    expect(asked).toEqual([
      ['z', null],
      ['zq', 'No documents match "z".'],
    ]);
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
    await waitFor(() =>
      expect(onJump).toHaveBeenCalledWith({ path: 'guide/setup.md', query: 'set up', occurrence: 0 }),
    );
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
