import Markdown, { type Options } from 'react-markdown';
import { renderToStaticMarkup } from 'react-dom/server';
import { MemoryRouter } from 'react-router-dom';
import rehypeHighlight from 'rehype-highlight';
import rehypeRaw from 'rehype-raw';
import { describe, expect, test } from 'vitest';
import { extractHeadings } from '../../lib/headings';
import { preprocessMarkdown } from '../../lib/markdownPreprocess';
import { ROUTER_FUTURE } from '../../lib/routerFuture';
import { buildMarkdownComponents } from './buildMarkdownComponents';
import { MarkdownRenderContext } from './MarkdownRenderContext';
import { REMARK_PLUGINS } from './renderedMarkdown';
import rehypeRawWhenNeeded, { needsHtmlPass } from './rehypeRawWhenNeeded';

type Plugins = NonNullable<Options['rehypePlugins']>;

function html(markdown: string, rehypePlugins: Plugins): string {
  const render = {
    activeProjectId: 'p1',
    basePath: 'guide/intro.md',
    staticMode: false,
    includeCodeCopyButton: true,
    headingIdsByLine: new Map(extractHeadings(markdown).map((heading) => [heading.line, heading.id])),
    fallbackIds: new Map(),
    slugCounts: new Map(),
  };
  return renderToStaticMarkup(
    <MemoryRouter future={ROUTER_FUTURE}>
      <MarkdownRenderContext.Provider value={render}>
        <Markdown remarkPlugins={REMARK_PLUGINS} rehypePlugins={rehypePlugins} components={buildMarkdownComponents()}>
          {preprocessMarkdown(markdown)}
        </Markdown>
      </MarkdownRenderContext.Provider>
    </MemoryRouter>,
  );
}

// Markdown that skips the HTML pass: the skip must not show.
const WITHOUT_HTML: [string, string][] = [
  ['empty', ''],
  ['headings', '# One\n\nText\n\nTwo\n===\n\n## One\n\n### a & b `c`\n\n> # quoted'],
  ['inline', 'a **b** _c_ ~~d~~ `e < f` [g](h.md "t") ![i](j.png) <https://x.org> www.y.org\\\nnext  \nline'],
  ['entities and less-than', 'a &lt; b &amp; c &copy; 1 < 2 > 0 &#60;x&#62;'],
  ['table', '| a | b | c |\n|:--|:-:|--:|\n| 1 | 2 | 3 |\n| x | `|` | |'],
  ['header-only table', '| a |\n|---|'],
  ['lists', '- [x] done\n- [ ] open\n  1. nested\n  2. more\n\n3. start\n4. next\n\n* loose\n\n* list'],
  ['code', '```js\nconst a = b < c && "<p>";\n```\n\n```\n{"a": [1]}\n```\n\n    indented\n\n~~~python\ndef f(): pass\n~~~'],
  ['footnotes', 'Text[^1] and[^n].\n\n[^1]: One.\n[^n]: Two\n    lines.'],
  ['references', '[a][r] [b]\n\n[r]: /x.md\n[b]: https://b.org'],
  ['rule and breaks', 'a\n\n---\n\n***\nb\r\nc'],
];

// Markdown that still goes through the HTML pass: the same output as always.
const WITH_HTML: [string, string][] = [
  ['code starting with a blank line', '```js\n\nconst a = 1;\n```'],
  ['empty code block', '```\n```\n\ntext'],
  ['link around a footnote reference', '[a[^1]](x.md)\n\n[^1]: Note.'],
  ['block', '<details><summary>More</summary>\n\nHidden *text*\n\n</details>'],
  ['inline', 'a <kbd>Ctrl</kbd> b <br> c'],
  ['heading', '<h2>Raw</h2>\n\n## Raw'],
  ['brace tags and ballots', '{{br}} ☐ x ☑ y'],
  ['comment', '<!-- note -->\ntext'],
];

describe('rehypeRawWhenNeeded', () => {
  test.each([...WITHOUT_HTML, ...WITH_HTML])('renders %s like rehype-raw', (_name, markdown) => {
    expect(html(markdown, [rehypeRawWhenNeeded])).toBe(html(markdown, [rehypeRaw]));
    expect(html(markdown, [rehypeRawWhenNeeded, rehypeHighlight])).toBe(html(markdown, [rehypeRaw, rehypeHighlight]));
  });

  test.each([
    ...WITHOUT_HTML.map(([name, markdown]): [string, string, boolean] => [name, markdown, false]),
    ...WITH_HTML.map(([name, markdown]): [string, string, boolean] => [name, markdown, true]),
  ])('decides whether %s needs the HTML pass: %s', (_name, markdown, expected) => {
    let found: boolean | null = null;
    const probe = () => (tree: Parameters<typeof needsHtmlPass>[0]) => {
      found = needsHtmlPass(tree);
    };
    html(markdown, [probe]);
    expect(found).toBe(expected);
  });
});
