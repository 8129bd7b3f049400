import { arrayOf, asRecord } from './collections';
import type { Feature, FeatureStats } from './serverTypes';
import { useServerResource } from './useServerResource';

export const EMPTY_STATS: FeatureStats = {
  total: 0,
  done: 0,
  inProgress: 0,
  notStarted: 0,
  fail: 0,
  completionPercent: 0,
};

interface FeaturesBody {
  features: Feature[];
  stats: FeatureStats;
}

function number(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

function readFeatures(body: unknown): FeaturesBody {
  const record = asRecord(body);
  const stats = asRecord(record?.stats);
  return {
    features: arrayOf<Feature>(record?.features).filter(
      (feature) => asRecord(feature) && typeof feature.id === 'string',
    ),
    stats: stats
      ? {
          total: number(stats.total),
          done: number(stats.done),
          inProgress: number(stats.inProgress),
          notStarted: number(stats.notStarted),
          fail: number(stats.fail),
          completionPercent: number(stats.completionPercent),
        }
      : EMPTY_STATS,
  };
}

export function useFeatures() {
  const { data, loading, error, reload } = useServerResource('/api/features', null, readFeatures);
  return {
    features: data?.features ?? [],
    stats: data?.stats ?? EMPTY_STATS,
    loading,
    error,
    reload,
  };
}
