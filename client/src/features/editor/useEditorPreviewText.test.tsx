import { act, renderHook } from '@testing-library/react';
import { LONG_TEXT_PREVIEW_PAUSE_MS, useEditorPreviewText } from './useEditorPreviewText';
import { WINDOWED_SOURCE_CHARS } from './sourceWindow';

const LONG = 'x'.repeat(WINDOWED_SOURCE_CHARS + 1);

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('useEditorPreviewText', () => {
  test('a short text is rendered as it is typed', () => {
    const { result, rerender } = renderHook(({ text }) => useEditorPreviewText(text, true), {
      initialProps: { text: 'a' },
    });
    rerender({ text: 'ab' });
    expect(result.current).toBe('ab');
  });

  test('a very long text shows at once when the editor opens, then follows the pauses of the typing', () => {
    const { result, rerender } = renderHook(({ text, editing }) => useEditorPreviewText(text, editing), {
      initialProps: { text: LONG, editing: false },
    });
    rerender({ text: LONG, editing: true });
    expect(result.current).toBe(LONG);
    rerender({ text: `${LONG}a`, editing: true });
    act(() => vi.advanceTimersByTime(LONG_TEXT_PREVIEW_PAUSE_MS - 100));
    rerender({ text: `${LONG}ab`, editing: true });
    act(() => vi.advanceTimersByTime(LONG_TEXT_PREVIEW_PAUSE_MS - 100));
    expect(result.current).toBe(LONG);
    act(() => vi.advanceTimersByTime(100));
    expect(result.current).toBe(`${LONG}ab`);
  });
});
