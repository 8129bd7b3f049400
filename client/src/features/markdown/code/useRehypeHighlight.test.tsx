import { renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { loadRehypeHighlight, mayNeedHighlight } from './highlighter';
import { useRehypeHighlight } from './useRehypeHighlight';

describe('which texts need the highlighter', () => {
  it.each([
    ['fenced code', '# Title\n\n```js\nlet a = 1;\n```\n', true],
    ['tilde fence', '~~~python\nprint(1)\n~~~\n', true],
    ['fence without a language', '```\nplain\n```\n', true],
    ['code in HTML', '<pre><CODE class="language-js">let a;</CODE></pre>\n', true],
    ['prose, inline code and a comment', '# Title\n\nSome `code` and <!-- a comment -->.\n', false],
    ['indented code', 'Text\n\n    indented block\n', false],
    ['an empty text', '', false],
  ])('%s', (_name, text, needed) => {
    expect(mayNeedHighlight(text)).toBe(needed);
  });
});

describe('useRehypeHighlight', () => {
  it('gives the plugin to a text with code once it has arrived, and none to a text without', async () => {
    const plugin = await loadRehypeHighlight();
    const { result, rerender } = renderHook(({ text }) => useRehypeHighlight(text), {
      initialProps: { text: 'Only prose.' },
    });
    expect(result.current).toBeNull();
    rerender({ text: '```sh\nls\n```' });
    await waitFor(() => expect(result.current).toBe(plugin));
    rerender({ text: 'Prose again.' });
    expect(result.current).toBeNull();
  });
});
