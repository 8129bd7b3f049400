import type { AiAssistAction } from '../panels/AiAssistPanel';
import type { Feature, NextAction } from '../serverTypes';

// The assistant's four actions for the focus feature; none builds a request without one.
export function workSessionActions(
  feature: Feature | null,
  action: NextAction | null,
  contextPaths: readonly string[],
): AiAssistAction[] {
  const build = (task: string, prompt: (feature: Feature) => string) => () =>
    feature
      ? {
          task,
          prompt: prompt(feature),
          featureId: feature.id,
          actionId: action?.id ?? null,
          selectedPaths: [...contextPaths],
        }
      : null;
  const named = (item: Feature) => `${item.id} (${item.name ?? item.id})`;
  return [
    {
      id: 'plan-session',
      label: 'Plan this session',
      buildRequest: build(
        'work-session-plan',
        (item) =>
          `Plan the next focused work session for ${named(item)}. Use the strongest recommendation, current verification state, and supporting docs to produce an ordered execution plan with checks.`,
      ),
    },
    {
      id: 'explain-recommendation',
      label: 'Explain this recommendation',
      buildRequest: build(
        'work-next-step',
        (item) =>
          `Explain why ${action?.title ?? `the current next move for ${item.id}`} is the strongest next step right now. Call out evidence, assumptions, and risks.`,
      ),
    },
    {
      id: 'draft-progress-update',
      label: 'Draft progress update',
      buildRequest: build(
        'work-feature-brief',
        (item) =>
          `Draft a review-only progress.md session update for ${named(item)}. Summarize the likely work plan, verification focus, and next steps without claiming commands were run or files were changed.`,
      ),
    },
    {
      id: 'find-blockers',
      label: 'Find blockers',
      buildRequest: build(
        'repo-qa',
        (item) =>
          `Find blockers, stale signals, and missing evidence that could slow or invalidate work on ${named(item)}. Separate blockers from follow-up checks.`,
      ),
    },
  ];
}
