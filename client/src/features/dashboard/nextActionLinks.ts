import { docRoute, isMarkdownPath } from '../../shared/bridge/docPaths';
import { textList } from './collections';
import type { NextAction } from './serverTypes';

export interface ActionLink {
  label: string;
  to: string;
}

function query(entries: Record<string, string | undefined>): string {
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(entries)) if (value) params.set(key, value);
  return params.toString();
}

// The card's links: where the action's feature, its documents and its packet are opened.
export function nextActionLinks(action: NextAction): ActionLink[] {
  const docs = textList(action.inputs?.docs);
  const markdownDocs = docs.filter(isMarkdownPath);
  const links: ActionLink[] = [];
  if (action.featureId) links.push({ label: 'Open feature', to: `/?${query({ feature: action.featureId })}` });
  else if (markdownDocs[0]) links.push({ label: 'Open doc', to: docRoute(markdownDocs[0]) });
  else if (docs.includes('feature_list.json')) links.push({ label: 'Open features', to: '/features' });

  if (action.featureId) {
    links.push({ label: 'Open brief', to: `/?${query({ feature: action.featureId, brief: '1' })}` });
  } else {
    const supporting = markdownDocs.find((path) => path !== 'progress.md') ?? markdownDocs[0];
    if (supporting) links.push({ label: 'Open supporting doc', to: docRoute(supporting) });
  }
  links.push({
    label: 'Open packet',
    to: `/?${query({ feature: action.featureId, action: action.id, packet: '1' })}`,
  });
  return links;
}

export function confidenceColor(confidence: unknown): string {
  if (confidence === 'high') return 'var(--status-done)';
  if (confidence === 'low') return 'var(--status-fail)';
  return 'var(--status-in-progress)';
}

export function ownerLabel(owner: unknown): string {
  if (owner === 'agent') return 'Agent';
  if (owner === 'human') return 'Human';
  return 'Either';
}
