import type { Root } from 'hast';
import rehypeRaw from 'rehype-raw';
import remarkParse from 'remark-parse';
import remarkRehype from 'remark-rehype';
import { unified } from 'unified';
import { VFile } from 'vfile';
import { describe, expect, test } from 'vitest';
import { REMARK_PLUGINS } from './markdownTree';
import { rehypeRawHtml } from './rehypeRawHtml';

// The tree before raw HTML is read, as the pipeline has it.
function unread(source: string): Root {
  const processor = unified().use(remarkParse).use(REMARK_PLUGINS).use(remarkRehype, { allowDangerousHtml: true });
  return processor.runSync(processor.parse(source), source) as Root;
}

function read(source: string, plugin: typeof rehypeRaw | typeof rehypeRawHtml) {
  const tree = unread(source);
  const result = plugin()(tree, new VFile(source)) as Root;
  return { tree, result };
}

describe('rehypeRawHtml', () => {
  // Each comes out as the HTML parser reads it; only the root's own position may differ.
  test.each<[string, string, boolean]>([
    ['no raw HTML', '# Title\n\nText with *emphasis* and `code`.\n', true],
    ['a comment on its own', '<!-- note -->\n\n# Title\n\nText.\n', true],
    ['a comment in a line of text', 'Before <!-- note --> after.\n', true],
    ['an unchecked and a checked task', '- [ ] open\n- [x] done\n', true],
    ['text in a row in a tight list', '- one\n  two\n- three\n', true],
    ['a code block that opens with a blank line', '```\n\nfirst\n```\n', true],
    ['a table', '| a | b |\n| :- | -: |\n| 1 | 2 |\n', true],
    ['a footnote', 'Text[^1].\n\n[^1]: The note.\n', true],
    [
      'links, images and other inline text',
      '[a](b.md "title") ![](empty-alt.png) ~~gone~~ www.example.com &amp; &copy;  \nbreak\n',
      true,
    ],
    ['a loose ordered list from 3 in a quote', '> 3. one\n>\n>    more\n>\n> 4. two\n', true],
    ['an empty code block', '```\n```\n\nAfter.\n', false],
    ['a comment with "--" inside', '<!-- a -- b -->\n', false],
    ['a comment that ends at once', '<!-->\n\nText.\n', false],
    ['a comment with text after it', '<!-- note --> text\n', false],
    ['an element', '<div align="center">**bold**</div>\n', false],
    ['an element and a comment', '<!-- note -->\n\n<kbd>Ctrl</kbd>\n', false],
  ])('%s', (_, source, skipsParser) => {
    const expected = read(source, rehypeRaw).result;
    const { tree, result } = read(source, rehypeRawHtml);
    expect(result === tree).toBe(skipsParser);
    expect(result.children).toEqual(expected.children);
    expect(result.data).toEqual(expected.data);
  });
});
