import { useEffect, useState } from 'react';
import { failureMessage } from '../../shared/bridge/failureMessage';
import { arrayOf, asRecord } from './collections';
import { useHarnessPlan, type HarnessPlanRoutes } from './useHarnessPlan';
import { fetchServerJson } from './useServerResource';

export type HarnessPreset = Record<string, unknown>;

const BOOTSTRAP_ROUTES: HarnessPlanRoutes = {
  previewPath: '/api/harness/bootstrap/preview',
  applyPath: '/api/harness/bootstrap/apply',
  previewNoProject: 'Select a project before generating a harness preview.',
  applyNoProject: 'Select a project before applying a harness bootstrap.',
};

export function useHarnessBootstrap() {
  const [presets, setPresets] = useState<HarnessPreset[]>([]);
  const [presetsLoading, setPresetsLoading] = useState(true);
  const [presetsError, setPresetsError] = useState<string | null>(null);
  const plan = useHarnessPlan(BOOTSTRAP_ROUTES);

  useEffect(() => {
    let current = true;
    fetchServerJson('/api/harness/bootstrap/presets')
      .then((body) => {
        if (current) setPresets(arrayOf<HarnessPreset>(asRecord(body)?.presets).filter((entry) => asRecord(entry)));
      })
      .catch((failure: unknown) => {
        if (current) setPresetsError(failureMessage(failure));
      })
      .finally(() => {
        if (current) setPresetsLoading(false);
      });
    return () => {
      current = false;
    };
  }, []);

  return { presets, presetsLoading, presetsError, ...plan };
}
