import type { HeadingNode } from '../markdown/headings/headings';

export function escapeHtml(value: string | null | undefined): string {
  return (value ?? '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

export function escapeHtmlAttribute(value: string | null | undefined): string {
  return escapeHtml(value).replace(/'/g, '&#39;');
}

function mapNode(node: HeadingNode): string {
  const children =
    node.children.length > 0 ? `<div class="export-map-children">${node.children.map(mapNode).join('\n')}</div>` : '';
  return (
    `<div class="export-map-node" data-heading-level="${node.level}">` +
    `<button class="export-map-link" type="button" data-heading-link="${escapeHtmlAttribute(node.id)}">` +
    `${escapeHtml(node.text)}</button>${children}</div>`
  );
}

/** The exported page's document map: one button per heading, nested as the headings are. */
export function renderDocumentMapHtml(tree: readonly HeadingNode[]): string {
  if (tree.length === 0) return '<div class="export-map-empty">No headings found in this document.</div>';
  return tree.map(mapNode).join('\n');
}
