import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { buildFileTree } from './fileTree';
import { FileExplorer } from './FileExplorer';

const tree = buildFileTree([{ path: 'README.md' }, { path: 'guide/intro.md' }, { path: 'guide/deep/x.md' }]);

function renderExplorer(onExcludeFolder?: (path: string) => void) {
  const onSelect = vi.fn();
  render(
    <FileExplorer tree={tree} activePath="guide/intro.md" onSelect={onSelect} onExcludeFolder={onExcludeFolder} />,
  );
  return onSelect;
}

describe('FileExplorer', () => {
  it.each([[[]], [null]])('shows a single line for an empty tree (%j)', (empty) => {
    render(<FileExplorer tree={empty} activePath="" onSelect={() => undefined} />);
    expect(screen.getByText('No files found.')).toBeInTheDocument();
    expect(screen.queryByRole('treeitem')).toBeNull();
  });

  it('selects files, marks the active one and indents by depth', () => {
    const onSelect = renderExplorer();
    const intro = screen.getByRole('treeitem', { name: 'intro.md' });
    expect(intro).toHaveAttribute('aria-selected', 'true');
    expect(intro).toHaveStyle({ paddingLeft: '44px' });
    expect(screen.getByRole('treeitem', { name: 'deep' })).toHaveStyle({ paddingLeft: '24px' });
    fireEvent.click(screen.getByRole('treeitem', { name: 'README.md' }));
    expect(onSelect).toHaveBeenCalledWith('README.md');
  });

  it('folders start open and toggle on click', () => {
    renderExplorer();
    const guide = screen.getByRole('treeitem', { name: 'guide' });
    expect(guide).toHaveAttribute('aria-expanded', 'true');
    fireEvent.click(guide);
    expect(guide).toHaveAttribute('aria-expanded', 'false');
    expect(screen.queryByRole('treeitem', { name: 'intro.md' })).toBeNull();
  });

  it('offers to exclude a folder from its context menu', () => {
    const onExclude = vi.fn();
    renderExplorer(onExclude);
    const allowed = fireEvent.contextMenu(screen.getByRole('treeitem', { name: 'deep' }), { clientX: 40, clientY: 60 });
    expect(allowed).toBe(false);
    const menu = screen.getByRole('menu');
    expect(menu).toHaveStyle({ left: '40px', top: '60px' });
    expect(menu).toHaveTextContent('deep');
    fireEvent.click(screen.getByRole('menuitem', { name: /Exclude folder from markdown scan/ }));
    expect(onExclude).toHaveBeenCalledWith('guide/deep');
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it.each([
    ['Escape', () => fireEvent.keyDown(window, { key: 'Escape' })],
    ['a click elsewhere', () => fireEvent.click(document.body)],
    ['a right-click elsewhere', () => fireEvent.contextMenu(document.body)],
  ])('%s closes the menu', (_name, close) => {
    renderExplorer(vi.fn());
    fireEvent.contextMenu(screen.getByRole('treeitem', { name: 'guide' }));
    close();
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('leaves the context menu to the web view without an exclusion handler', () => {
    renderExplorer();
    expect(fireEvent.contextMenu(screen.getByRole('treeitem', { name: 'guide' }))).toBe(true);
    expect(screen.queryByRole('menu')).toBeNull();
  });
});

describe('FileExplorer with a long tree', () => {
  // 40 folders of 50 documents: 2,040 rows, 240 px of them in view (ten rows of 24 px).
  const files = Array.from({ length: 2000 }, (_, n) => ({
    path: `f${String(Math.floor(n / 50)).padStart(2, '0')}/d${String(n % 50).padStart(2, '0')}.md`,
  }));
  const longTree = buildFileTree(files);
  const VIEW = 240;

  afterEach(() => vi.restoreAllMocks());

  function renderLong(activePath: string) {
    // jsdom lays nothing out: the scroller has a height, and the tree moves up as it scrolls.
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
      return this.dataset.scroller ? VIEW : 0;
    });
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
      const scroller = this.closest<HTMLElement>('[data-scroller]');
      const top = this.getAttribute('role') === 'tree' && scroller ? -scroller.scrollTop : 0;
      return { top, bottom: top, left: 0, right: 0, width: 0, height: 0, x: 0, y: top, toJSON: () => ({}) };
    });
    const view = render(
      <div data-scroller="true" style={{ overflowY: 'auto', height: VIEW }}>
        <FileExplorer tree={longTree} activePath={activePath} onSelect={() => undefined} />
      </div>,
    );
    return view.container.firstElementChild as HTMLElement;
  }

  const drawnNames = () => screen.queryAllByRole('treeitem').map((row) => row.textContent);

  it('draws only the rows in view, with the open document scrolled into view', () => {
    const scroller = renderLong('f30/d10.md');
    expect(screen.getAllByRole('treeitem').length).toBeLessThan(60);
    // Row 30 × 51 + 11 lands at the bottom edge of the view.
    expect(scroller.scrollTop).toBe((30 * 51 + 11 + 1) * 24 - VIEW);
    expect(screen.getByRole('treeitem', { name: 'd10.md' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByRole('treeitem', { name: 'd10.md' })).toHaveAttribute('tabindex', '0');
  });

  it('moves the focus with the keys through rows not drawn before, scrolling them into view', () => {
    const scroller = renderLong('f00/d00.md');
    const first = screen.getByRole('treeitem', { name: 'd00.md' });
    first.focus();
    fireEvent.keyDown(first, { key: 'End' });
    expect(document.activeElement).toHaveTextContent('d49.md');
    expect(document.activeElement).toHaveAttribute('data-tree-row', String(2039));
    expect(scroller.scrollTop).toBe(2040 * 24 - VIEW);
    expect(drawnNames()).not.toContain('f00');
    fireEvent.keyDown(document.activeElement!, { key: 'ArrowLeft' });
    expect(document.activeElement).toHaveTextContent('f39');
    fireEvent.keyDown(document.activeElement!, { key: 'ArrowLeft' });
    expect(document.activeElement).toHaveAttribute('aria-expanded', 'false');
    fireEvent.keyDown(document.activeElement!, { key: 'ArrowUp' });
    expect(document.activeElement).toHaveTextContent('d49.md');
    fireEvent.keyDown(document.activeElement!, { key: 'Home' });
    expect(document.activeElement).toHaveTextContent('f00');
    expect(scroller.scrollTop).toBe(0);
    fireEvent.keyDown(document.activeElement!, { key: 'ArrowDown' });
    expect(document.activeElement).toHaveTextContent('d00.md');
  });

  it('draws the rows of where it is scrolled to', () => {
    const scroller = renderLong('');
    scroller.scrollTop = 2040 * 24 - VIEW;
    fireEvent.scroll(scroller);
    expect(drawnNames()).toContain('d49.md');
    expect(screen.getAllByRole('treeitem').length).toBeLessThan(60);
  });
});
