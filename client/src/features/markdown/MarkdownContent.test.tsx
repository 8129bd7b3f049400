import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { describe, expect, it, test, vi } from 'vitest';
import { ROUTER_FUTURE } from '../../shared/routerFuture';
import { installFakeHost } from '../../test/fakeHost';
import { MarkdownContent, type MarkdownContentProps } from './MarkdownContent';

function Location() {
  const location = useLocation();
  return <output data-testid="location">{location.pathname}</output>;
}

function renderMarkdown(content: string, props: Partial<MarkdownContentProps> = {}) {
  return render(
    <MemoryRouter initialEntries={['/docs/guide/intro.md']} future={ROUTER_FUTURE}>
      <Routes>
        <Route
          path="*"
          element={
            <div className="markdown-body">
              <MarkdownContent activeProjectId="p1" basePath="guide/intro.md" content={content} {...props} />
              <Location />
            </div>
          }
        />
      </Routes>
    </MemoryRouter>,
  );
}

describe('MarkdownContent', () => {
  it('renders GitHub tables and task lists', () => {
    const { container } = renderMarkdown('| a | b |\n|---|--:|\n| 1 | 2 |\n\n- [x] done\n- [ ] open');
    const table = screen.getByRole('table');
    expect(table.parentElement).toHaveClass('md-table-wrap');
    expect(
      within(table)
        .getAllByRole('columnheader')
        .map((th) => th.textContent),
    ).toEqual(['a', 'b']);
    expect(within(table).getByText('2')).toHaveStyle({ textAlign: 'right' });
    const boxes = container.querySelectorAll<HTMLInputElement>('li input[type="checkbox"]');
    expect([...boxes].map((box) => box.checked)).toEqual([true, false]);
  });

  it.each([
    ['> quoted', 'blockquote', 'md-blockquote'],
    ['- item', 'ul', 'md-list'],
    ['1. item', 'ol', 'md-list'],
    ['words', 'p', 'md-p'],
    ['---', 'hr', 'md-hr'],
    ['| a |\n|---|\n| 1 |', 'table', 'md-table'],
    ['| a |\n|---|\n| 1 |', 'th', 'md-th'],
    ['| a |\n|---|\n| 1 |', 'td', 'md-td'],
    ['<p class="note" style="color: red">raw</p>', 'p.note', 'md-p'],
    ['## Title', 'h2', 'md-h2'],
    ['`x`', 'code', 'md-code'],
  ])('%j: %s takes its look from the class %s, with no style of its own', (markdown, selector, className) => {
    const { container } = renderMarkdown(markdown);
    const element = container.querySelector(selector);
    expect(element).toHaveClass(className);
    expect(element?.getAttribute('style') ?? '').toBe(selector === 'p.note' ? 'color: red;' : '');
  });

  it('highlights code that names a language, once the highlighter has loaded', async () => {
    const { container } = renderMarkdown('```js\nconst x = 1;\n```\n\n```\nplain words\n```');
    await waitFor(() => expect(container.querySelector('code.hljs .hljs-keyword')).toHaveTextContent('const'));
    const labels = [...container.querySelectorAll('.md-code-block-label')].map((label) => label.textContent);
    expect(labels).toEqual(['js']);
    expect(screen.getByText('plain words').closest('code')).not.toHaveClass('hljs');
  });

  it('copies the block source, not the highlighted markup', async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText } });
    const { container } = renderMarkdown('```js\nconst x = 1;\n```');
    await waitFor(() => expect(container.querySelector('.hljs-keyword')).not.toBeNull());
    fireEvent.click(screen.getByTitle('Copy code'));
    expect(writeText).toHaveBeenCalledWith('const x = 1;\n');
    expect(await screen.findByText('Copied!')).toBeInTheDocument();
  });

  it('gives headings the document map ids and data attributes', () => {
    const { container } = renderMarkdown('# Setup\n\nText\n\n## Setup\n\n##### Deep\n\n<h3>Raw</h3>');
    const headings = [...container.querySelectorAll('[data-doc-heading="true"]')];
    expect(headings.map((h) => [h.tagName, h.id, h.getAttribute('data-heading-id')])).toEqual([
      ['H1', 'setup', 'setup'],
      ['H2', 'setup-2', 'setup-2'],
      ['H3', 'raw', 'raw'],
    ]);
    expect(screen.getByText('Deep').tagName).toBe('H5');
    expect(screen.getByText('Deep')).not.toHaveAttribute('id');
  });

  test.each([
    ['relative', '![logo](../img/logo one.png)', 'project-asset://localhost/p1%2Fimg%2Flogo%20one.png'],
    ['raw HTML', '<img src="./a.png" width="40">', 'project-asset://localhost/p1%2Fguide%2Fa.png'],
    ['brace tag', '{{img src=a.png width=40}}', 'project-asset://localhost/p1%2Fguide%2Fa.png'],
    ['remote', '![x](HTTPS://example.com/x.png)', 'HTTPS://example.com/x.png'],
  ])('a %s image is served from %s', (_name, markdown, src) => {
    installFakeHost();
    const { container } = renderMarkdown(markdown);
    const image = container.querySelector('img')!;
    expect(image).toHaveAttribute('src', src);
    expect(image.parentElement).toHaveClass('md-zoomable');
  });

  test.each([
    ['my notes.md', '/docs/guide/my%20notes.md'],
    ['../api/ref.md#usage', '/docs/api/ref.md'],
    ['http-notes.md', '/docs/guide/http-notes.md'],
    ['/docs/x.md', '/docs/x.md'],
  ])('a link to %s opens the document %s', (href, route) => {
    renderMarkdown(`[go](${href})`);
    const link = screen.getByRole('link', { name: 'go' });
    expect(link).toHaveAttribute('href', route);
    expect(link).not.toHaveAttribute('target');
    fireEvent.click(link);
    expect(screen.getByTestId('location')).toHaveTextContent(route);
  });

  it('calls the internal-link handler on a plain click only', () => {
    const onInternalLink = vi.fn();
    renderMarkdown('[b](b.md#part)', { onInternalLink });
    const link = screen.getByRole('link', { name: 'b' });
    // jsdom cannot follow the modified click; the page would open it the web view's way.
    const stopNavigation = (event: Event) => event.preventDefault();
    document.addEventListener('click', stopNavigation);
    fireEvent.click(link, { ctrlKey: true });
    document.removeEventListener('click', stopNavigation);
    expect(onInternalLink).not.toHaveBeenCalled();
    fireEvent.click(link);
    expect(onInternalLink).toHaveBeenCalledWith('guide/b.md');
  });

  it('follows a handler given on a later render, and the router once none is given', () => {
    const first = vi.fn();
    const second = vi.fn();
    const view = (onInternalLink?: (path: string) => void) => (
      <MemoryRouter initialEntries={['/docs/guide/intro.md']} future={ROUTER_FUTURE}>
        <Routes>
          <Route
            path="*"
            element={
              <>
                <MarkdownContent
                  activeProjectId="p1"
                  basePath="guide/intro.md"
                  content="[b](b.md)"
                  onInternalLink={onInternalLink}
                />
                <Location />
              </>
            }
          />
        </Routes>
      </MemoryRouter>
    );
    const { rerender } = render(view(first));
    rerender(view(second));
    fireEvent.click(screen.getByRole('link', { name: 'b' }));
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledWith('guide/b.md');
    rerender(view(undefined));
    fireEvent.click(screen.getByRole('link', { name: 'b' }));
    expect(second).toHaveBeenCalledTimes(1);
    expect(screen.getByTestId('location')).toHaveTextContent('/docs/guide/b.md');
  });

  test.each([
    ['https://example.com/a', 'https://example.com/a'],
    ['mailto:me@example.com', 'mailto:me@example.com'],
  ])('%s opens outside the program', (href, expected) => {
    renderMarkdown(`[out](${href})`);
    const link = screen.getByRole('link', { name: 'out' });
    expect(link).toHaveAttribute('href', expected);
    expect(link).toHaveAttribute('target', '_blank');
    expect(link).toHaveAttribute('rel', 'noopener noreferrer');
  });

  it('keeps in-page links and empties unsafe ones', () => {
    renderMarkdown('[top](#setup) [bad](javascript:alert(1))');
    expect(screen.getByText('top')).toHaveAttribute('href', '#setup');
    expect(screen.getByText('bad')).not.toHaveAttribute('href');
  });

  it('opens a project file that is not a document with the desktop handler, without its fragment', async () => {
    const host = installFakeHost({ open_markdown_file_externally: () => null });
    renderMarkdown('[page](docs/page.html#intro)');
    const link = screen.getByRole('link', { name: 'page' });
    expect(link).toHaveAttribute('href', 'project-asset://localhost/p1%2Fguide%2Fdocs%2Fpage.html');
    expect(fireEvent.click(link)).toBe(false);
    await waitFor(() =>
      expect(host.invoke).toHaveBeenCalledWith('open_markdown_file_externally', {
        projectId: 'p1',
        path: 'guide/docs/page.html',
      }),
    );
    expect(screen.getByTestId('location')).toHaveTextContent('/docs/guide/intro.md');
  });

  test.each([
    ['```\n{"a":1}\n```', '{\n  "a": 1\n}'],
    ['```json\n{not json}\n```', '{not json}\n'],
  ])('shows JSON blocks pretty-printed with the JSON label: %j', (markdown, text) => {
    const { container } = renderMarkdown(markdown);
    expect(container.querySelector('.md-code-block-label')).toHaveTextContent('json');
    expect(container.querySelector('.md-json-code')!.textContent).toBe(text);
  });

  it('keeps a named language that starts like JSON', () => {
    const { container } = renderMarkdown('```toml\n[package]\nname = "x"\n```');
    expect(container.querySelector('.md-json-code')).toBeNull();
    expect(container.querySelector('.md-code-block-label')).toHaveTextContent('toml');
  });

  it('keeps raw HTML, ballot boxes and brace tags', () => {
    const { container } = renderMarkdown('<details><summary>More</summary>Hidden</details>\n\n☒ done {{br}} ☐ todo');
    expect(container.querySelector('details summary')).toHaveTextContent('More');
    const boxes = [...container.querySelectorAll<HTMLInputElement>('p input[type="checkbox"]')];
    expect(boxes.map((box) => box.checked)).toEqual([true, false]);
    expect(container.querySelector('p br')).not.toBeNull();
  });

  it('without a copy button when asked', () => {
    renderMarkdown('```\ncode\n```', { includeCodeCopyButton: false });
    expect(screen.queryByTitle('Copy code')).toBeNull();
  });
});

test("a long document shows its first screen first, then all of it with the map's heading ids", async () => {
  const sections = Array.from({ length: 150 }, (_, n) => `## Part ${n % 50}\n\n${'Some words of text. '.repeat(20)}\n`);
  const content = `# Long\n\n${sections.join('\n')}`;
  const onRendered = vi.fn();
  const { container } = renderMarkdown(content, { onRendered });
  const headings = () =>
    [...container.querySelectorAll('[data-doc-heading]')].map((h) => h.getAttribute('data-heading-id'));
  expect(headings().length).toBeGreaterThan(1);
  expect(headings().length).toBeLessThan(151);
  await waitFor(() => expect(onRendered).toHaveBeenCalledWith(content), { timeout: 10000 });
  const { extractHeadings } = await import('./headings/headings');
  expect(headings()).toEqual(extractHeadings(content).map((heading) => heading.id));
}, 20000);

describe('MarkdownContent before the Markdown pipeline is in', () => {
  // A new page load: the modules start over, the storage stays.
  async function freshPage() {
    vi.resetModules();
    const [{ MarkdownContent: Content }, { markdownPipeline }, { KEEP_DELAY_MS }] = await Promise.all([
      import('./MarkdownContent'),
      import('./markdownPipeline'),
      import('./chunks/startTree'),
    ]);
    return { Content, markdownPipeline, KEEP_DELAY_MS };
  }
  const CONTENT = '# Title\n\nSome <kbd>text</kbd>.\n\n| a |\n|---|\n| ~~b~~ |';

  test('shows a text once the pipeline is in, and the next start shows it at once from the tree kept, saying when each is shown', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      const first = await freshPage();
      const onRendered = vi.fn();
      const onShown = vi.fn();
      const view = render(
        <first.Content
          activeProjectId="p1"
          basePath="a.md"
          content={CONTENT}
          onRendered={onRendered}
          onShown={onShown}
        />,
      );
      expect(view.container).toBeEmptyDOMElement();
      expect(onRendered).not.toHaveBeenCalled();
      expect(onShown).not.toHaveBeenCalled();
      await screen.findByRole('heading', { name: 'Title' });
      expect(onShown).toHaveBeenCalledWith(CONTENT);
      const html = view.container.innerHTML;
      expect(html).toContain('<kbd>text</kbd>');
      expect(html).toContain('<del>b</del>');
      await waitFor(() => expect(onRendered).toHaveBeenCalledWith(CONTENT));
      vi.advanceTimersByTime(first.KEEP_DELAY_MS);
      view.unmount();

      const next = await freshPage();
      const shownAgain = vi.fn();
      const again = render(
        <next.Content activeProjectId="p1" basePath="a.md" content={CONTENT} onShown={shownAgain} />,
      );
      expect(next.markdownPipeline.loaded()).toBeNull();
      expect(again.container.innerHTML).toBe(html);
      expect(shownAgain).toHaveBeenCalledWith(CONTENT);
      const heading = screen.getByRole('heading', { name: 'Title' });
      // The pipeline comes after the first frame and leaves what is shown as it is.
      await waitFor(() => expect(next.markdownPipeline.loaded()).not.toBeNull());
      expect(screen.getByRole('heading', { name: 'Title' })).toBe(heading);
      expect(again.container.innerHTML).toBe(html);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('front matter', () => {
  it('shows a table of its keys and values above the text, never headings or a rule', async () => {
    const content =
      '---\ntitle: Install guide\nms.date: 01/02/2024\ntags:\n  - setup\n---\n# Install\n\nSteps.\n\n---\n\nAfter the rule.\n';
    const { container } = renderMarkdown(content);
    await screen.findByText('After the rule.');
    const table = container.querySelector('[data-front-matter] table')!;
    expect([...table.querySelectorAll('tr')].map((row) => [...row.children].map((cell) => cell.textContent))).toEqual([
      ['title', 'Install guide'],
      ['ms.date', '01/02/2024'],
      ['tags', 'setup'],
    ]);
    // The table comes first, then the text as before: one heading with its map id, one rule.
    expect(container.querySelector('.markdown-body')!.firstElementChild).toHaveAttribute('data-front-matter', 'true');
    expect([...container.querySelectorAll('h1, h2, h3')].map((heading) => [heading.textContent, heading.id])).toEqual([
      ['Install', 'install'],
    ]);
    expect(container.querySelectorAll('hr')).toHaveLength(1);
  });

  it.each([
    ['unterminated', '---\ntitle: Guide\n\nText.\n'],
    ['not at the start', 'Intro.\n\n---\ntitle: Guide\n---\n'],
  ])('leaves an %s block to Markdown', async (_, content) => {
    const { container } = renderMarkdown(content);
    await waitFor(() => expect(container.querySelector('hr')).not.toBeNull());
    expect(container.querySelector('[data-front-matter]')).toBeNull();
  });
});

test('an image inlined as a long data URL renders as a short one does (the URL filter empties both)', async () => {
  const long = renderMarkdown(`![chart](data:image/png;base64,${'iVBORw0KGgo'.repeat(200)})\n`);
  await waitFor(() => expect(long.container.querySelector('img')).not.toBeNull());
  const drawn = long.container.querySelector('img')!.outerHTML;
  long.unmount();
  const short = renderMarkdown('![chart](data:image/png;base64,iVBOR)\n');
  await waitFor(() => expect(short.container.querySelector('img')).not.toBeNull());
  expect(drawn).toBe(short.container.querySelector('img')!.outerHTML);
});
