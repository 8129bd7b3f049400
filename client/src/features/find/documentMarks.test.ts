import { clearDocumentMarks, documentMarksIntact, markDocumentMatches, setActiveDocumentMark } from './documentMarks';

function container(html: string): HTMLElement {
  const element = document.createElement('div');
  element.innerHTML = html;
  document.body.append(element);
  return element;
}

describe('markDocumentMatches', () => {
  test.each([
    ['<p>Foo and foo</p>', 'foo', ['Foo', 'foo']],
    ['<p>half <b>bo</b>ld</p>', 'bold', []],
    ['<p>a</p><script>a</script><style>a{}</style><textarea>a</textarea>', 'a', ['a']],
    ['<p>x</p><svg><text>x</text><foreignObject><div>x</div></foreignObject></svg>', 'x', ['x', 'x']],
    ['<p>İİ foo</p>', 'foo', ['foo']],
    ['<p>a</p>', '  ', []],
    [
      '<div data-front-matter="true"><table><tr><th>tags</th><td>tools</td></tr></table></div><p>tools</p>',
      'tools',
      ['tools'],
    ],
  ])('in %s for %j marks %j', (html, query, texts) => {
    const root = container(html);
    const marks = markDocumentMatches(root, query);
    expect(marks.map((mark) => mark.textContent)).toEqual(texts);
    expect(root.querySelectorAll('mark[data-doc-search-match="true"]')).toHaveLength(texts.length);
  });

  test('a mark sits exactly around its match, whatever case folding does to lengths', () => {
    const root = container('<p>İİ foo bar</p>');
    markDocumentMatches(root, 'FOO');
    expect(root.querySelector('p')?.innerHTML).toMatch(/^İİ <mark[^>]*>foo<\/mark> bar$/);
  });

  test('clearing gives back the very text nodes that were there', () => {
    const root = container('<p>one two one</p>');
    const original = root.querySelector('p')!.firstChild;
    markDocumentMatches(root, 'one');
    expect(root.textContent).toBe('one two one');
    clearDocumentMarks(root);
    const paragraph = root.querySelector('p')!;
    expect(paragraph.childNodes).toHaveLength(1);
    expect(paragraph.firstChild).toBe(original);
    expect(paragraph.textContent).toBe('one two one');
  });

  test('marking again replaces the old marks', () => {
    const root = container('<p>one two</p>');
    markDocumentMatches(root, 'one');
    const marks = markDocumentMatches(root, 'two');
    expect(marks.map((mark) => mark.textContent)).toEqual(['two']);
    expect(root.querySelectorAll('mark')).toHaveLength(1);
  });

  test('the active mark gets its own attribute and colour', () => {
    const root = container('<p>a a a</p>');
    const marks = markDocumentMatches(root, 'a');
    setActiveDocumentMark(marks, 1);
    expect(marks.map((mark) => mark.dataset.docSearchActive)).toEqual(['false', 'true', 'false']);
    expect(marks[1].style.background).toBe('rgba(108, 99, 255, 0.32)');
    expect(marks[0].style.background).toBe('rgba(245, 158, 11, 0.24)');
  });

  test.each([
    ['new text in the marked node', (node: Text) => (node.data = 'changed')],
    ['the marked node removed', (node: Text) => node.remove()],
    ['a node inserted before it', (node: Text) => node.before(document.createElement('i'))],
  ])('%s: every change succeeds, is noticed, and clearing leaves it in place', (_, change) => {
    const root = container('<p>one two</p>');
    const paragraph = root.querySelector('p')!;
    const original = paragraph.firstChild as Text;
    markDocumentMatches(root, 'two');
    expect(documentMarksIntact(root)).toBe(true);
    change(original);
    expect(documentMarksIntact(root)).toBe(false);
    clearDocumentMarks(root);
    const expected = document.createElement('p');
    expected.append('one two');
    change(expected.firstChild as Text);
    expect(paragraph.innerHTML).toBe(expected.innerHTML);
  });
});
