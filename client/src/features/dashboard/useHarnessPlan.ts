import { useCallback, useState } from 'react';
import { apiUrl } from '../../shared/bridge/api';
import { failureMessage } from '../../shared/bridge/failureMessage';
import { asRecord } from './collections';
import { useProjects } from '../../shared/projects/useProjects';
import { postJson } from './useAiAssist';

export interface HarnessPlanRoutes {
  previewPath: string;
  applyPath: string;
  previewNoProject: string;
  applyNoProject: string;
  /** Options sent when none are given. */
  defaultOptions?: unknown;
}

export type HarnessPlan = Record<string, unknown>;

// The plan half shared by the bootstrap and the retrofit wizards.
export function useHarnessPlan(routes: HarnessPlanRoutes) {
  const { activeProjectId } = useProjects();
  const [plan, setPlan] = useState<HarnessPlan | null>(null);
  const [planLoading, setPlanLoading] = useState(false);
  const [planSaving, setPlanSaving] = useState(false);
  const [planError, setPlanError] = useState<string | null>(null);

  const run = useCallback(
    async (path: string, noProject: string, setBusy: (busy: boolean) => void, options: unknown) => {
      setPlanError(null);
      try {
        if (!activeProjectId) throw new Error(noProject);
        setBusy(true);
        const body = await postJson(apiUrl(path, activeProjectId), options ?? routes.defaultOptions);
        const next = (asRecord(asRecord(body)?.plan) as HarnessPlan | null) ?? null;
        setPlan(next);
        return next;
      } catch (failure) {
        setPlanError(failureMessage(failure));
        throw failure;
      } finally {
        setBusy(false);
      }
    },
    [activeProjectId, routes.defaultOptions],
  );

  const preview = useCallback(
    (options?: unknown) => run(routes.previewPath, routes.previewNoProject, setPlanLoading, options),
    [run, routes.previewPath, routes.previewNoProject],
  );
  const apply = useCallback(
    (options?: unknown) => run(routes.applyPath, routes.applyNoProject, setPlanSaving, options),
    [run, routes.applyPath, routes.applyNoProject],
  );
  const clearPlan = useCallback(() => setPlan(null), []);

  return { plan, planLoading, planSaving, planError, preview, apply, clearPlan };
}
