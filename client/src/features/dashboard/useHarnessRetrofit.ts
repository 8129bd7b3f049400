import { useHarnessPlan, type HarnessPlanRoutes } from './useHarnessPlan';

const RETROFIT_ROUTES: HarnessPlanRoutes = {
  previewPath: '/api/harness/retrofit/preview',
  applyPath: '/api/harness/retrofit/apply',
  previewNoProject: 'Select a project before generating a retrofit plan.',
  applyNoProject: 'Select a project before applying retrofit steps.',
  defaultOptions: {},
};

export function useHarnessRetrofit() {
  return useHarnessPlan(RETROFIT_ROUTES);
}
