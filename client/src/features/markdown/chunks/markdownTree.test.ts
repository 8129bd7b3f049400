import rehypeHighlight from 'rehype-highlight';
import { describe, expect, test } from 'vitest';
import { BASE_REHYPE_PLUGINS, chunkTreeJson } from './markdownTree';

// The workers keep one processor for their list of plugins: a chunk must come out as it would
// from a processor of its own, whatever chunks went through before it.
describe('a processor kept for the next chunks', () => {
  const shared = [...BASE_REHYPE_PLUGINS, rehypeHighlight];
  const fresh = (text: string) => chunkTreeJson(text, [...BASE_REHYPE_PLUGINS, rehypeHighlight]);

  test.each([
    ['a footnote defined in the chunk before', 'A note.[^1]\n\n[^1]: The note.', 'Another note.[^1]'],
    ['a link defined in the chunk before', '[ref]: a.md\n\nSee [ref].', 'See [ref] again.'],
    ['a heading with the same name', '## Setup', '## Setup'],
    ['code in another language', '```python\nprint(1)\n```', '```js\nconst a = 1;\n```'],
    ['raw HTML left open', '<div>\n\nopen', '<span>closed</span>'],
  ])('%s changes nothing in the next chunk', (_, before, text) => {
    chunkTreeJson(before, shared);
    expect(chunkTreeJson(text, shared)).toBe(fresh(text));
  });
});
