import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { extractHeadings } from '../../markdown/headings/headings';
import { DocumentMap, type DocumentMapProps } from './DocumentMap';

function renderMap(markdown: string, props: Partial<DocumentMapProps> = {}) {
  const handlers = { onToggleCollapsed: vi.fn(), onJumpToHeading: vi.fn() };
  render(
    <DocumentMap
      headings={extractHeadings(markdown)}
      activeHeadingId="b"
      isCollapsed={false}
      {...handlers}
      {...props}
    />,
  );
  return handlers;
}

describe('DocumentMap', () => {
  it('counts headings without a singular form', () => {
    renderMap('# Only');
    expect(screen.getByText('1 headings')).toBeInTheDocument();
  });

  it('lists the heading tree, marks the active one and jumps on click', () => {
    const { onJumpToHeading } = renderMap('# A\n### B\n## C');
    const b = screen.getByRole('link', { name: 'B' });
    expect(b).toHaveAttribute('href', '#b');
    expect(b).toHaveAttribute('aria-current', 'location');
    expect(fireEvent.click(b)).toBe(false);
    expect(onJumpToHeading).toHaveBeenCalledWith('b');
    fireEvent.click(screen.getByRole('button', { name: 'Collapse A' }));
    expect(screen.queryByRole('link', { name: 'C' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Expand A' }));
    expect(screen.getByRole('link', { name: 'C' })).toBeInTheDocument();
  });

  it('keeps a folded branch folded as the active heading moves, and opens every branch for new headings', () => {
    const handlers = { onToggleCollapsed: vi.fn(), onJumpToHeading: vi.fn() };
    const headings = extractHeadings('# A\n## B\n# D\n## E');
    const map = (props: Partial<DocumentMapProps>) => (
      <DocumentMap headings={headings} activeHeadingId="b" isCollapsed={false} {...handlers} {...props} />
    );
    const { rerender } = render(map({}));
    fireEvent.click(screen.getByRole('button', { name: 'Collapse A' }));
    rerender(map({ activeHeadingId: 'd' }));
    expect(screen.queryByRole('link', { name: 'B' })).toBeNull();
    expect(screen.getByRole('link', { name: 'E' })).toBeInTheDocument();
    rerender(map({ headings: extractHeadings('# A\n## B\n# D\n## E\n'), activeHeadingId: 'd' }));
    expect(screen.getByRole('link', { name: 'B' })).toBeInTheDocument();
  });

  it('collapsed, shows only the toggle', () => {
    const { onToggleCollapsed } = renderMap('# A', { isCollapsed: true });
    expect(screen.queryByRole('link')).toBeNull();
    expect(screen.queryByText('Document map')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Expand document map' }));
    expect(onToggleCollapsed).toHaveBeenCalled();
  });

  it('says so without headings', () => {
    renderMap('just text');
    expect(screen.getByText('No headings found in this document.')).toBeInTheDocument();
  });

  it.each([
    ['', [], 'Type to highlight matches in this file.'],
    ['zzz', [], 'No matches in this document.'],
    [
      'foo',
      [{ key: '3-0-3', lineNumber: 3, start: 0, end: 3, matchText: 'foo', snippet: 'foo bar' }],
      '1 of 1 matches',
    ],
  ])('the find box for %j says %j', (query, matches, status) => {
    const onSearchQueryChange = vi.fn();
    renderMap('# A', { searchQuery: query, searchMatches: matches, onSearchQueryChange });
    expect(screen.getByText(status)).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText('Find in document'), { target: { value: 'x' } });
    expect(onSearchQueryChange).toHaveBeenCalledWith('x');
  });

  it('a long map comes in blocks: every row in the end, the active one marked wherever it is', async () => {
    const markdown = ['# Top', ...Array.from({ length: 450 }, (_, i) => `## Part ${i}`)].join('\n');
    renderMap(markdown, { activeHeadingId: 'part-321' });
    await waitFor(() => expect(document.querySelectorAll('.document-map-link')).toHaveLength(451), { timeout: 4000 });
    expect(screen.getByRole('link', { name: 'Part 321' })).toHaveAttribute('aria-current', 'location');
    expect(document.querySelectorAll('[aria-current="location"]')).toHaveLength(1);
  });
});
