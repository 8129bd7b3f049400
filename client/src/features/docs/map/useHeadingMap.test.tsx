import { renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { buildHeadingMap } from '../../markdown/headings/headingMap';
import { extractHeadings } from '../../markdown/headings/headings';
import { useHeadingMap } from './useHeadingMap';

const many = (count: number, name: string) =>
  extractHeadings(['# Top', ...Array.from({ length: count }, (_, i) => `## ${name} ${i}`)].join('\n'));

describe('useHeadingMap', () => {
  it('makes a short map at once', () => {
    const headings = extractHeadings('# A\n## B');
    const { result } = renderHook(() => useHeadingMap(headings));
    expect(result.current).toEqual(buildHeadingMap(headings));
  });

  it('makes a long map in slices, showing the last map until the new one is whole', async () => {
    const short = extractHeadings('# A\n## B');
    const long = many(5000, 'Part');
    const longer = many(6000, 'Piece');
    const { result, rerender } = renderHook(({ headings }) => useHeadingMap(headings), {
      initialProps: { headings: short },
    });
    rerender({ headings: long });
    expect(result.current.headings).toBe(short);
    await waitFor(() => expect(result.current.headings).toBe(long));
    expect(result.current).toEqual(buildHeadingMap(long));
    rerender({ headings: longer });
    expect(result.current.headings).toBe(long);
    await waitFor(() => expect(result.current.headings).toBe(longer));
    expect(result.current.openRows).toHaveLength(6001);
  });
});
