import { asRecord } from './collections';
import type { Brief, Guidance, HarnessAnalysis, Packet } from './serverTypes';
import { useServerResource } from './useServerResource';

function recordOf<T>(body: unknown): T | null {
  return asRecord(body) as T | null;
}

function featurePath(featureId: string | null | undefined, leaf: string): string | null {
  return featureId ? `/api/features/${encodeURIComponent(featureId)}/${leaf}` : null;
}

export function useFeatureGuidance(featureId: string | null | undefined) {
  const { data, loading, error } = useServerResource<Guidance>(featurePath(featureId, 'guidance'), null, recordOf);
  return { guidance: data, loading, error };
}

export function useFeatureBrief(featureId: string | null | undefined) {
  const { data, loading, error } = useServerResource<Brief>(featurePath(featureId, 'brief'), null, recordOf);
  return { brief: data, loading, error };
}

export function useNextActionPacket({ featureId, actionId }: { featureId?: string | null; actionId?: string | null }) {
  const wanted = Boolean(featureId) || Boolean(actionId);
  const { data, loading, error } = useServerResource<Packet>(
    wanted ? '/api/next-actions/packet' : null,
    { featureId: featureId || null, actionId: actionId || null },
    recordOf,
  );
  return { packet: data, loading, error };
}

export function useHarnessAnalyzer() {
  const { data, loading, error } = useServerResource<HarnessAnalysis>('/api/harness/analyzer', null, recordOf);
  return { analyzer: data, loading, error };
}
