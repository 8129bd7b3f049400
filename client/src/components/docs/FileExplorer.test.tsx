import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { buildFileTree } from '../../lib/fileTree';
import { FileExplorer } from './FileExplorer';

const tree = buildFileTree([{ path: 'README.md' }, { path: 'guide/intro.md' }, { path: 'guide/deep/x.md' }]);

function renderExplorer(onExcludeFolder?: (path: string) => void) {
  const onSelect = vi.fn();
  render(<FileExplorer tree={tree} activePath="guide/intro.md" onSelect={onSelect} onExcludeFolder={onExcludeFolder} />);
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
