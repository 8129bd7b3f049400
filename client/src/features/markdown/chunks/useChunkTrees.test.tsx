import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, test, vi } from 'vitest';
import { useChunkTrees } from './useChunkTrees';

// Workers that answer each chunk on a later task with a tree named after it.
const pool = vi.hoisted(() => ({ asked: [] as string[] }));
vi.mock('./markdownTreePool', () => ({
  RENDERED_TREE: '',
  requestMarkdownTree: (text: string, done: (tree: string) => void) => {
    pool.asked.push(text);
    const timer = setTimeout(() => done(`tree of ${text}`));
    return () => clearTimeout(timer);
  },
}));

const TEXTS = Array.from({ length: 12 }, (_, index) => `chunk ${index}`);
// The view is at the top: chunks 0 to 3 are near it; chunk 0 is the page's own.
const nearView = (index: number) => index < 4;

describe('the trees of a long document', () => {
  beforeEach(() => {
    pool.asked = [];
  });

  test('chunks far from the view are never parsed: they wait, then count as ready once they may be passed over', async () => {
    const { result, rerender } = renderHook(({ passFar }) => useChunkTrees(TEXTS, 1, true, nearView, passFar), {
      initialProps: { passFar: false },
    });
    await waitFor(() => expect(result.current.ready).toBe(4));
    expect(result.current.trees.get('chunk 3')).toBe('tree of chunk 3');
    rerender({ passFar: true });
    await waitFor(() => expect(result.current.ready).toBe(TEXTS.length));
    expect(pool.asked).toEqual(['chunk 1', 'chunk 2', 'chunk 3']);
    expect(result.current.trees.get('chunk 9')).toBe('');

    // Come near the view, a far chunk is parsed then.
    act(() => result.current.askAgain(9));
    await waitFor(() => expect(result.current.trees.get('chunk 9')).toBe('tree of chunk 9'));
    expect(pool.asked).toEqual(['chunk 1', 'chunk 2', 'chunk 3', 'chunk 9']);
  });
});
