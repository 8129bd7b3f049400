import { isValidElement, type ReactNode } from 'react';
import type { ExtraProps } from 'react-markdown';

export type HastElement = NonNullable<ExtraProps['node']>;
type HastChild = HastElement['children'][number];

// A heading's children as text: arrays joined with a space, elements by their children.
export function childrenText(children: ReactNode): string {
  if (children === null || children === undefined || typeof children === 'boolean') return '';
  if (typeof children === 'string' || typeof children === 'number') return String(children);
  if (Array.isArray(children)) return children.map(childrenText).join(' ');
  if (isValidElement<{ children?: ReactNode }>(children)) return childrenText(children.props.children);
  return '';
}

// The source text of a code element, also after highlighting split it into spans.
export function hastText(node: HastElement | HastChild): string {
  if (node.type === 'text') return node.value;
  if (node.type === 'element') return node.children.map(hastText).join('');
  return '';
}

export function firstCodeChild(pre: HastElement | undefined): HastElement | undefined {
  return pre?.children.find((child): child is HastElement => child.type === 'element' && child.tagName === 'code');
}

function classNames(node: HastElement | undefined): string {
  const value = node?.properties?.className;
  return Array.isArray(value) ? value.join(' ') : typeof value === 'string' ? value : '';
}

export function codeLanguage(code: HastElement | undefined): string | null {
  const match = /language-(\w+)/.exec(classNames(code));
  return match ? match[1].toLowerCase() : null;
}
