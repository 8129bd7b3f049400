import { act, render, screen } from '@testing-library/react';
import { useEffect, useState } from 'react';
import ReactMarkdown from 'react-markdown';
import remarkGfm from 'remark-gfm';
import { MarkedDocument } from './MarkedDocument';
import { useDocumentFind, type DocumentFind } from './useDocumentFind';

interface SplitProps {
  text: string;
  query: string;
  path?: string;
  expose?: (find: DocumentFind) => void;
  children?: React.ReactNode;
}

// The rendered pane of the split editor: the editor text rendered by react-markdown, find active.
function SplitPreview({ text, query, path = 'a.md', expose, children }: SplitProps) {
  const [container, setContainer] = useState<HTMLElement | null>(null);
  const find = useDocumentFind({ path, text, loading: false, container, scrollContainer: container });
  expose?.(find);
  const { setFindQuery } = find;
  useEffect(() => setFindQuery(query), [query, setFindQuery]);
  return (
    <div ref={setContainer} data-testid="rendered">
      <MarkedDocument content={text} marker={find.marker}>
        <ReactMarkdown remarkPlugins={[remarkGfm]}>{text}</ReactMarkdown>
        {children}
      </MarkedDocument>
    </div>
  );
}

function reference(text: string): HTMLElement {
  const { container, unmount } = render(<ReactMarkdown remarkPlugins={[remarkGfm]}>{text}</ReactMarkdown>);
  const copy = container.cloneNode(true) as HTMLElement;
  unmount();
  return copy;
}

const marks = () => Array.from(screen.getByTestId('rendered').querySelectorAll('mark[data-doc-search-match]'));

describe('find marks while the document re-renders', () => {
  // Each step is one keystroke's rendering in split mode, with the find query "foo" active.
  const steps = [
    'foo bar foo',
    'foo **bar** foo',
    'foo **bar foo** foo',
    'fo',
    'foo\n\n- foo\n- bar foo',
    '| a | foo |\n|---|---|\n| foo | b |',
    '# foo\n\nplain',
    'nothing here',
    'foo',
  ];

  test('every rendering shows the current text, marked, and nothing fails', () => {
    const { rerender } = render(<SplitPreview text={steps[0]} query="foo" />);
    for (const text of steps) {
      rerender(<SplitPreview text={text} query="foo" />);
      const expected = reference(text);
      const rendered = screen.getByTestId('rendered');
      expect(screen.queryByRole('alert')).not.toBeInTheDocument();
      expect(rendered.textContent).toBe(expected.textContent);
      expect(marks().map((mark) => mark.textContent)).toEqual(
        Array.from(expected.textContent!.matchAll(/foo/gi), () => 'foo'),
      );
      // Without the marks, the DOM is exactly what React rendered.
      act(() => rerender(<SplitPreview text={text} query="" />));
      expect(rendered.innerHTML).toBe(expected.innerHTML);
      rerender(<SplitPreview text={text} query="foo" />);
    }
  });

  test('the current match survives a new rendering', () => {
    let find!: DocumentFind;
    const { rerender } = render(<SplitPreview text="foo foo foo" query="foo" expose={(f) => (find = f)} />);
    act(() => find.stepMatch(1));
    rerender(<SplitPreview text="foo foo foo!" query="foo" expose={(f) => (find = f)} />);
    expect(marks().map((mark) => mark.getAttribute('data-doc-search-active'))).toEqual(['false', 'true', 'false']);
  });

  test('a change inside the document that the boundary does not see is marked again before the next frame', async () => {
    let setLabel!: (text: string) => void;
    function Label() {
      const [label, set] = useState('foo label');
      setLabel = set;
      return <p>{label}</p>;
    }
    render(
      <SplitPreview text="intro" query="foo">
        <Label />
      </SplitPreview>,
    );
    expect(marks()).toHaveLength(1);
    act(() => setLabel('bar foo foo'));
    await act(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    await act(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    expect(screen.getByTestId('rendered').textContent).toBe('introbar foo foo');
    expect(marks()).toHaveLength(2);
  });

  test('a rendering that fails shows a message and the next text renders again', () => {
    function Failing({ text }: { text: string }) {
      if (text.includes('boom')) throw new Error('bad block');
      return <p>{text}</p>;
    }
    const spy = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { rerender } = render(
      <MarkedDocument content="boom">
        <Failing text="boom" />
      </MarkedDocument>,
    );
    expect(screen.getByRole('alert')).toHaveTextContent('The document could not be shown: bad block');
    rerender(
      <MarkedDocument content="fine">
        <Failing text="fine" />
      </MarkedDocument>,
    );
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(screen.getByText('fine')).toBeInTheDocument();
    spy.mockRestore();
  });
});

describe('find state', () => {
  test('counts line matches, steps with wrap-around, and starts afresh in another document', () => {
    let find!: DocumentFind;
    const expose = (f: DocumentFind) => (find = f);
    const { rerender } = render(<SplitPreview text={'foo\n\nfoo and foo'} query="foo" expose={expose} />);
    expect(find.matches.map((match) => match.lineNumber)).toEqual([1, 3, 3]);
    act(() => find.stepMatch(-1));
    expect(find.activeMatchIndex).toBe(2);
    act(() => find.stepMatch(1));
    expect(find.activeMatchIndex).toBe(0);
    rerender(<SplitPreview text="other" query="foo" path="b.md" expose={expose} />);
    expect(find.findQuery).toBe('');
  });

  test('a pending jump sets the query and makes its occurrence the current mark', async () => {
    let find!: DocumentFind;
    render(<SplitPreview text="Foo then foo" query="" expose={(f) => (find = f)} />);
    act(() => find.setPendingJump({ path: 'a.md', query: 'foo', occurrence: 1 }));
    await act(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    expect(find.findQuery).toBe('foo');
    expect(marks().map((mark) => mark.getAttribute('data-doc-search-active'))).toEqual(['false', 'true']);
  });
});
