import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { EditorActions } from './EditorActions';
import { MarkdownEditor } from './MarkdownEditor';
import type { FileRecord } from '../../shared/documents/markdownFiles';
import { deferred } from '../../test/deferred';
import { installFakeHost, type FakeHost } from '../../test/fakeHost';
import { RECREATE_QUESTION } from './diskCheck';
import { OVERWRITE_QUESTION, useMarkdownEditor } from './useMarkdownEditor';

const PATH = 'guide/a.md';

interface HarnessProps {
  initialContent?: string;
  changedOnDisk?: boolean;
  deletedOnDisk?: boolean;
  onDiskChanged?: () => void;
  onDiskDeleted?: () => void;
  onSaved?: (record: FileRecord) => void;
  onReloadFromDisk?: () => void;
}

function Harness({
  initialContent = '# Title\n',
  changedOnDisk = false,
  deletedOnDisk = false,
  onDiskChanged,
  onDiskDeleted,
  onSaved,
  onReloadFromDisk = () => undefined,
}: HarnessProps) {
  const [content, setContent] = useState(initialContent);
  const editor = useMarkdownEditor({
    path: PATH,
    projectId: 'p',
    content,
    changedOnDisk,
    deletedOnDisk,
    onDiskChanged,
    onDiskDeleted,
    onSaved: (record) => {
      setContent(record.content);
      onSaved?.(record);
    },
    onReloadFromDisk,
  });
  return (
    <div>
      {editor.hasUnsavedChanges && <span>Unsaved</span>}
      {editor.saveError && <p>Save failed: {editor.saveError}</p>}
      {editor.editing ? (
        <>
          <EditorActions editor={editor} />
          <MarkdownEditor editor={editor} path={PATH} preview={<div>rendered</div>} />
        </>
      ) : (
        <>
          <button type="button" onClick={editor.startEditing}>
            Edit Markdown
          </button>
          <article>{content}</article>
        </>
      )}
    </div>
  );
}

function savedRecord(args: Record<string, unknown>): FileRecord {
  const content = String(args.content);
  return {
    path: String(args.path),
    name: 'a.md',
    content,
    size: content.length,
    lastModified: '2025-01-01T00:00:00.000Z',
  };
}

let host: FakeHost;
beforeEach(() => {
  host = installFakeHost({ set_unsaved_changes: () => null, save_markdown_file: savedRecord });
});

const unsavedFlags = () =>
  host.invoke.mock.calls.filter(([command]) => command === 'set_unsaved_changes').map(([, args]) => args.unsaved);
const saves = () => host.invoke.mock.calls.filter(([command]) => command === 'save_markdown_file');

async function startAndType(user: ReturnType<typeof userEvent.setup>, text: string) {
  await user.click(screen.getByRole('button', { name: 'Edit Markdown' }));
  await user.type(screen.getByRole('textbox', { name: 'Markdown source' }), text);
}

describe('saving', () => {
  test('the shortcut saves the editor text, closes the editor and clears the unsaved flag', async () => {
    const user = userEvent.setup();
    const onSaved = vi.fn();
    render(<Harness onSaved={onSaved} />);
    await startAndType(user, 'more');
    expect(screen.getByText('Unsaved')).toBeInTheDocument();
    await user.keyboard('{Control>}s{/Control}');
    await waitFor(() => expect(screen.queryByRole('textbox')).not.toBeInTheDocument());
    expect(saves()).toEqual([['save_markdown_file', { projectId: 'p', path: PATH, content: '# Title\nmore' }]]);
    expect(onSaved).toHaveBeenCalledWith(expect.objectContaining({ content: '# Title\nmore' }));
    expect(screen.getByRole('article')).toHaveTextContent('# Title more');
    expect(unsavedFlags()).toEqual([true, false]);
  });

  test.each([
    ['without changes', async () => undefined],
    [
      'with the text typed back to the loaded one',
      async (user: ReturnType<typeof userEvent.setup>) => {
        await user.type(screen.getByRole('textbox'), 'x{Backspace}');
      },
    ],
  ])('nothing is sent %s', async (_, act) => {
    const user = userEvent.setup();
    render(<Harness />);
    await user.click(screen.getByRole('button', { name: 'Edit Markdown' }));
    await act(user);
    await user.keyboard('{Control>}s{/Control}');
    expect(screen.getByRole('button', { name: /^Save/ })).toBeDisabled();
    expect(saves()).toHaveLength(0);
  });

  test('the shortcut outside the editor is left to the web view', () => {
    render(<Harness />);
    const event = new KeyboardEvent('keydown', { key: 's', ctrlKey: true, cancelable: true });
    window.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(false);
  });

  test('one save at a time: the button reads Saving... and a second shortcut sends nothing', async () => {
    const user = userEvent.setup();
    const answer = deferred<FileRecord>();
    host.handle('save_markdown_file', () => answer.promise);
    render(<Harness />);
    await startAndType(user, 'x');
    await user.keyboard('{Control>}s{/Control}');
    await user.keyboard('{Control>}s{/Control}');
    expect(screen.getByRole('button', { name: 'Saving...' })).toBeDisabled();
    await act(async () => answer.resolve(savedRecord({ path: PATH, content: '# Title\nx' })));
    expect(saves()).toHaveLength(1);
  });

  test('a failed save keeps the editor text and shows the message until the next keystroke', async () => {
    const user = userEvent.setup();
    host.handle('save_markdown_file', () => {
      throw { error: 'File not found', status: 404 };
    });
    render(<Harness />);
    await startAndType(user, 'x');
    await user.click(screen.getByRole('button', { name: /^Save/ }));
    expect(await screen.findByText('Save failed: File not found')).toBeInTheDocument();
    expect(screen.getByRole('textbox')).toHaveValue('# Title\nx');
    await user.type(screen.getByRole('textbox'), 'y');
    expect(screen.queryByText(/Save failed/)).not.toBeInTheDocument();
  });

  test.each([
    [false, 0, '# Title\nx'],
    [true, 1, null],
  ])(
    'after a change on disk the overwrite question is asked; answer %s sends %d saves',
    async (answer, count, kept) => {
      const user = userEvent.setup();
      const confirm = vi.spyOn(window, 'confirm').mockReturnValue(answer);
      render(<Harness changedOnDisk />);
      await startAndType(user, 'x');
      await user.keyboard('{Control>}s{/Control}');
      expect(confirm).toHaveBeenCalledWith(OVERWRITE_QUESTION);
      await waitFor(() => expect(saves()).toHaveLength(count));
      if (kept) expect(screen.getByRole('textbox')).toHaveValue(kept);
      else await waitFor(() => expect(screen.queryByRole('textbox')).not.toBeInTheDocument());
    },
  );
});

describe('the disk is read before every save', () => {
  const confirmOnly = (answer: boolean) => vi.spyOn(window, 'confirm').mockReturnValue(answer);

  test.each([
    [false, 0],
    [true, 1],
  ])(
    'another text on disk, not yet announced, asks the overwrite question (answer %s: %d saves)',
    async (answer, count) => {
      const user = userEvent.setup();
      const onDiskChanged = vi.fn();
      host.handle('read_markdown_file', () => savedRecord({ path: PATH, content: '# Written elsewhere\n' }));
      const confirm = confirmOnly(answer);
      render(<Harness onDiskChanged={onDiskChanged} />);
      await startAndType(user, 'x');
      await user.keyboard('{Control>}s{/Control}');
      await waitFor(() => expect(confirm).toHaveBeenCalledWith(OVERWRITE_QUESTION));
      expect(onDiskChanged).toHaveBeenCalledTimes(1);
      await waitFor(() => expect(saves()).toHaveLength(count));
      if (!answer) expect(screen.getByRole('textbox')).toHaveValue('# Title\nx');
      confirm.mockRestore();
    },
  );

  test('the loaded text on disk saves without a question', async () => {
    const user = userEvent.setup();
    host.handle('read_markdown_file', () => savedRecord({ path: PATH, content: '# Title\n' }));
    const confirm = confirmOnly(false);
    render(<Harness />);
    await startAndType(user, 'x');
    await user.keyboard('{Control>}s{/Control}');
    await waitFor(() => expect(saves()).toHaveLength(1));
    expect(confirm).not.toHaveBeenCalled();
    // Read first, written right after.
    expect(host.commandNames().filter((name) => name !== 'set_unsaved_changes')).toEqual([
      'read_markdown_file',
      'save_markdown_file',
    ]);
    confirm.mockRestore();
  });

  test.each([
    [false, 0],
    [true, 1],
  ])('a deleted file asks once whether to create it again (answer %s: %d re-creations)', async (answer, count) => {
    const user = userEvent.setup();
    const onDiskDeleted = vi.fn();
    host.handle('read_markdown_file', () => {
      throw { error: 'File not found', status: 404 };
    });
    host.handle('recreate_markdown_file', savedRecord);
    const confirm = confirmOnly(answer);
    render(<Harness changedOnDisk onDiskDeleted={onDiskDeleted} />);
    await startAndType(user, 'x');
    await user.keyboard('{Control>}s{/Control}');
    await waitFor(() => expect(confirm).toHaveBeenCalledTimes(1));
    expect(confirm).toHaveBeenCalledWith(RECREATE_QUESTION);
    expect(onDiskDeleted).toHaveBeenCalledTimes(1);
    const recreations = () => host.invoke.mock.calls.filter(([command]) => command === 'recreate_markdown_file');
    await waitFor(() => expect(recreations()).toHaveLength(count));
    expect(saves()).toHaveLength(0);
    if (answer) {
      expect(recreations()[0][1]).toEqual({ projectId: 'p', path: PATH, content: '# Title\nx' });
      await waitFor(() => expect(screen.queryByRole('textbox')).not.toBeInTheDocument());
    } else {
      expect(screen.getByRole('textbox')).toHaveValue('# Title\nx');
    }
    confirm.mockRestore();
  });
});

describe('guards', () => {
  test('entering and cancelling without typing never raises the unsaved flag', async () => {
    const user = userEvent.setup();
    render(<Harness />);
    await user.click(screen.getByRole('button', { name: 'Edit Markdown' }));
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(host.commandNames()).toEqual([]);
  });

  test('cancel drops the edits; while the file changed on disk it re-reads instead', async () => {
    const user = userEvent.setup();
    const reload = vi.fn();
    const { unmount } = render(<Harness />);
    await startAndType(user, 'x');
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.getByRole('article')).toHaveTextContent('# Title');
    expect(unsavedFlags()).toEqual([true, false]);
    unmount();
    render(<Harness changedOnDisk onReloadFromDisk={reload} />);
    await startAndType(user, 'x');
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(reload).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('textbox')).not.toBeInTheDocument();
  });

  test('leaving the page asks while there are unsaved edits, and the flag goes back to false', async () => {
    const user = userEvent.setup();
    const { unmount } = render(<Harness />);
    const leave = () => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(leave()).toBe(false);
    await startAndType(user, 'x');
    expect(leave()).toBe(true);
    unmount();
    expect(unsavedFlags()).toEqual([true, false]);
  });

  test('full screen marks the body and Escape leaves it; the shortcut still saves', async () => {
    const user = userEvent.setup();
    render(<Harness />);
    await startAndType(user, 'x');
    await user.click(screen.getByRole('button', { name: 'Full Screen' }));
    expect(document.body).toHaveClass('markdown-editor-fullscreen');
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(document.body).not.toHaveClass('markdown-editor-fullscreen');
    await user.click(screen.getByRole('button', { name: 'Full Screen' }));
    await user.keyboard('{Control>}s{/Control}');
    await waitFor(() => expect(document.body).not.toHaveClass('markdown-editor-fullscreen'));
    expect(saves()).toHaveLength(1);
  });

  test('the modes show the source, both panes or the rendering alone', async () => {
    const user = userEvent.setup();
    render(<Harness />);
    await user.click(screen.getByRole('button', { name: 'Edit Markdown' }));
    expect(screen.getByRole('textbox')).toBeInTheDocument();
    expect(screen.getByText('rendered')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Live Preview' }));
    expect(screen.queryByRole('textbox')).not.toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Source' }));
    expect(screen.queryByText('rendered')).not.toBeInTheDocument();
    expect(screen.getByText('2 lines')).toBeInTheDocument();
  });
});

describe('line endings and very long documents', () => {
  const savedContent = () => saves().map(([, args]) => args.content);

  test('a document with "\\r\\n" line endings is saved with them; typing back clears the badge', async () => {
    const user = userEvent.setup();
    render(<Harness initialContent={'# Title\r\n\r\nText.\r\n'} />);
    await user.click(screen.getByRole('button', { name: 'Edit Markdown' }));
    const source = screen.getByRole('textbox', { name: 'Markdown source' });
    expect(source).toHaveValue('# Title\n\nText.\n');
    await user.type(source, 'x{Backspace}');
    expect(screen.queryByText('Unsaved')).not.toBeInTheDocument();
    await user.type(source, 'More.');
    await user.keyboard('{Control>}s{/Control}');
    await waitFor(() => expect(savedContent()).toEqual(['# Title\r\n\r\nText.\r\nMore.']));
  });

  const LONG = `# Long\n\n${Array.from({ length: 4000 }, (_, i) => `Paragraph ${i} with **bold** and \`code\`.`).join('\n\n')}\n`;
  const sourceValue = () => (screen.getByRole('textbox', { name: 'Markdown source' }) as HTMLTextAreaElement).value;

  async function editLong(user: ReturnType<typeof userEvent.setup>) {
    render(<Harness initialContent={LONG} />);
    await user.click(screen.getByRole('button', { name: 'Edit Markdown' }));
    const source = screen.getByRole('textbox', { name: 'Markdown source' }) as HTMLTextAreaElement;
    source.focus();
    return source;
  }

  test('the text area holds a window of the text; typing at its end saves every byte', async () => {
    const user = userEvent.setup();
    await editLong(user);
    expect(sourceValue().length).toBeLessThan(LONG.length / 4);
    expect(LONG.startsWith(sourceValue())).toBe(true);
    expect(screen.getByText(`${LONG.split('\n').length} lines`)).toBeInTheDocument();
    await user.keyboard('{Control>}{End}{/Control}');
    expect(LONG.endsWith(sourceValue())).toBe(true);
    await user.keyboard('Added.');
    expect(screen.getByText('Unsaved')).toBeInTheDocument();
    await user.keyboard('{Control>}s{/Control}');
    await waitFor(() => expect(savedContent()).toEqual([`${LONG}Added.`]));
  });

  test('undo and redo work on the whole text, across moves of the window', async () => {
    const user = userEvent.setup();
    await editLong(user);
    await user.keyboard('{Control>}{End}{/Control}');
    await user.keyboard('one');
    await user.keyboard('{Control>}{Home}{/Control}');
    expect(LONG.startsWith(sourceValue())).toBe(true);
    await user.keyboard('{Control>}z{/Control}');
    expect(sourceValue().endsWith(LONG.slice(-200))).toBe(true);
    expect(screen.queryByText('Unsaved')).not.toBeInTheDocument();
    await user.keyboard('{Control>}{Shift>}z{/Shift}{/Control}');
    expect(sourceValue().endsWith('one')).toBe(true);
    await user.keyboard('{Control>}s{/Control}');
    await waitFor(() => expect(savedContent()).toEqual([`${LONG}one`]));
  });

  test('select all stands for the whole text: copy takes all of it, typing replaces all of it', async () => {
    const user = userEvent.setup();
    await editLong(user);
    await user.keyboard('{Control>}a{/Control}');
    const copied = await user.copy();
    expect(copied?.getData('text/plain')).toBe(LONG);
    await user.keyboard('New text.');
    await user.keyboard('{Control>}s{/Control}');
    await waitFor(() => expect(savedContent()).toEqual(['New text.']));
  });

  test('a selection wider than the window, made with Ctrl+Shift+Home, is copied and replaced whole', async () => {
    const user = userEvent.setup();
    const longer = `${LONG}${LONG}`;
    render(<Harness initialContent={longer} />);
    await user.click(screen.getByRole('button', { name: 'Edit Markdown' }));
    screen.getByRole('textbox', { name: 'Markdown source' }).focus();
    await user.keyboard('{Control>}{End}{/Control}');
    await user.keyboard('{Control>}{Shift>}{Home}{/Shift}{/Control}');
    expect(sourceValue().length).toBeLessThan(longer.length / 4);
    expect((await user.copy())?.getData('text/plain')).toBe(longer);
    await user.keyboard('X');
    expect(sourceValue()).toBe('X');
    await user.keyboard('{Control>}z{/Control}');
    expect(screen.queryByText('Unsaved')).not.toBeInTheDocument();
    await user.keyboard('{Control>}{Shift>}z{/Shift}{/Control}');
    await user.keyboard('{Control>}s{/Control}');
    await waitFor(() => expect(savedContent()).toEqual(['X']));
  });

  test('scrolling brings the lines on screen into the text area; typing goes to the caret, or to the one the user placed there', async () => {
    const user = userEvent.setup();
    const source = await editLong(user);
    const scroller = source.parentElement!.parentElement!.parentElement!;
    Object.defineProperty(scroller, 'clientHeight', { configurable: true, value: 600 });
    const scrollToMiddle = async () => {
      scroller.scrollTop = 4000 * 22.1;
      fireEvent.scroll(scroller);
      await waitFor(() => expect(sourceValue()).toContain('Paragraph 2000 '));
    };
    await scrollToMiddle();
    // The caret stayed at the start of the text: typing goes there.
    await user.keyboard('A');
    expect(LONG.startsWith(sourceValue().slice(1))).toBe(true);
    await scrollToMiddle();
    const line = sourceValue().indexOf('Paragraph 2000 ');
    source.setSelectionRange(line, line);
    await user.keyboard('B');
    await user.keyboard('{Control>}s{/Control}');
    const at = LONG.indexOf('Paragraph 2000 ');
    await waitFor(() => expect(savedContent()).toEqual([`A${LONG.slice(0, at)}B${LONG.slice(at)}`]));
  });

  test('moving the caret past the last line of the window brings the next lines in', async () => {
    const user = userEvent.setup();
    const source = await editLong(user);
    const first = sourceValue();
    source.setSelectionRange(first.length, first.length);
    await user.keyboard('{ArrowDown}');
    expect(sourceValue()).not.toBe(first);
    expect(LONG.includes(sourceValue())).toBe(true);
    // The caret stays where it was in the whole text.
    const offset = LONG.indexOf(sourceValue()) + source.selectionStart;
    expect(offset).toBe(first.length);
  });
});
