import { unionOf } from './collections';
import { assistantContextPaths } from './contextPaths';
import type { Brief, Feature, Guidance, NextAction } from './serverTypes';

const OPEN_STATUSES = new Set(['in-progress', 'not-started', 'fail']);

export interface WorkSessionParams {
  feature: string | null;
  action: string | null;
}

export interface WorkSessionFocus {
  openWork: Feature[];
  focusFeature: Feature | null;
  focusAction: NextAction | null;
  packetAction: NextAction | null;
  packetFeatureId: string | null;
}

export function deriveFocus(
  features: readonly Feature[],
  actions: readonly NextAction[],
  params: WorkSessionParams,
): WorkSessionFocus {
  const listed = new Map(features.map((feature) => [feature.id, feature]));
  const openWork = features.filter((feature) => OPEN_STATUSES.has(feature.status ?? ''));
  const topAction = actions.find((action) => action.featureId !== undefined && listed.has(action.featureId)) ?? null;
  const defaultFeature =
    (topAction?.featureId ? listed.get(topAction.featureId) : undefined) ?? openWork[0] ?? features[0] ?? null;
  const focusFeature = (params.feature !== null ? listed.get(params.feature) : undefined) ?? defaultFeature;
  const focusAction =
    (focusFeature ? actions.find((action) => action.featureId === focusFeature.id) : undefined) ?? topAction;
  const packetAction =
    params.action !== null ? (actions.find((action) => action.id === params.action) ?? null) : focusAction;
  const packetFeatureId = packetAction?.featureId ?? (params.action === null ? (focusFeature?.id ?? null) : null);
  return { openWork, focusFeature, focusAction, packetAction, packetFeatureId };
}

export interface SupportingContext {
  relevantDocs: string[];
  targetFiles: string[];
  verificationCommands: string[];
  contextPaths: string[];
}

export function supportingContext(
  feature: Feature | null,
  action: NextAction | null,
  guidance: Guidance | null,
  brief: Brief | null,
): SupportingContext {
  const inputs = action?.inputs ?? {};
  const relevantDocs = unionOf(guidance?.relevantDocs, brief?.relevantDocs, inputs.docs);
  const targetFiles = unionOf(guidance?.relevantFiles, brief?.targetFiles, inputs.files);
  const verificationCommands = unionOf(guidance?.verificationTargets, brief?.verification, inputs.verification);
  const contextPaths = assistantContextPaths(feature?.doc ? [feature.doc] : [], relevantDocs, targetFiles);
  return { relevantDocs, targetFiles, verificationCommands, contextPaths };
}

// Where a supporting path's "Open" leads.
export function supportingPathRoute(path: string, focusId: string | null, docRoute: (path: string) => string): string {
  if (path.toLowerCase().endsWith('.md')) return docRoute(path);
  if (path === 'feature_list.json') return focusId ? `/features?feature=${encodeURIComponent(focusId)}` : '/features';
  return '/features';
}
