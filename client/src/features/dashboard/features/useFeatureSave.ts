import { useCallback, useState } from 'react';
import { apiUrl } from '../../../shared/bridge/api';
import { failureMessage } from '../../../shared/bridge/failureMessage';
import { featurePayload, saveFailureMessage, type FeatureForm } from '../featureForm';

// Writes one feature back to the dashboard server.
export function useFeatureSave(projectId: string) {
  const [saving, setSaving] = useState(false);
  const save = useCallback(
    async (featureId: string, form: FeatureForm): Promise<void> => {
      setSaving(true);
      try {
        const response = await fetch(apiUrl(`/api/features/${encodeURIComponent(featureId)}`, projectId || null), {
          method: 'PUT',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(featurePayload(form)),
        });
        const text = await response.text();
        if (!response.ok) throw new Error(saveFailureMessage(response.status, text));
      } catch (failure) {
        throw new Error(failureMessage(failure));
      } finally {
        setSaving(false);
      }
    },
    [projectId],
  );
  return { saving, save };
}
