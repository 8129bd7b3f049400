import { textList } from './collections';
import type { Feature } from './serverTypes';

export const PRIORITY_OPTIONS = [
  { value: 'critical', label: 'Critical', description: 'Essential for the product to work or launch.' },
  { value: 'high', label: 'High', description: 'High business or user value for the core experience.' },
  { value: 'medium', label: 'Medium', description: 'Useful enhancement that improves quality but is not essential.' },
  { value: 'low', label: 'Low', description: 'Nice-to-have improvement with low immediate impact.' },
] as const;

export interface FeatureForm {
  name: string;
  description: string;
  status: string;
  priority: string;
  evidence: string;
  dependencies: string;
  acceptanceCriteria: string;
  testSteps: string;
}

export function normalizePriority(value: unknown): string {
  const text = typeof value === 'string' ? value.trim().toLowerCase() : '';
  return PRIORITY_OPTIONS.some((option) => option.value === text) ? text : 'medium';
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export function formFromFeature(feature: Feature): FeatureForm {
  return {
    name: text(feature.name),
    description: text(feature.description),
    status: text(feature.status) || 'not-started',
    priority: normalizePriority(feature.priority),
    evidence: text(feature.evidence),
    dependencies: textList(feature.dependencies).join(', '),
    acceptanceCriteria: textList(feature.acceptance_criteria).join('\n'),
    testSteps: textList(feature.test_steps).join('\n'),
  };
}

function splitEntries(value: string, separators: RegExp): string[] {
  return value
    .split(separators)
    .map((entry) => entry.trim())
    .filter((entry) => entry !== '');
}

export function featurePayload(form: FeatureForm) {
  return {
    name: form.name,
    description: form.description,
    status: form.status,
    priority: form.priority,
    evidence: form.evidence,
    dependencies: splitEntries(form.dependencies, /[\n,]/),
    acceptance_criteria: splitEntries(form.acceptanceCriteria, /\n/),
    test_steps: splitEntries(form.testSteps, /\n/),
  };
}

const RESTART_HINT =
  'The dashboard server is running without the feature update route. Restart it before saving again.';

// The message of a failed save: the server's error, its raw text, or the status.
export function saveFailureMessage(status: number, bodyText: string): string {
  let body: unknown = null;
  try {
    body = JSON.parse(bodyText);
  } catch {
    if (bodyText.includes('Cannot PUT /api/features/')) return RESTART_HINT;
  }
  const error = body !== null && typeof body === 'object' ? (body as { error?: unknown }).error : undefined;
  if (typeof error === 'string' && error !== '') return error;
  if (bodyText !== '') return bodyText;
  return `HTTP ${status}`;
}
