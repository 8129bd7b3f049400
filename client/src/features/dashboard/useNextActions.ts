import { useCallback, useState } from 'react';
import { apiUrl } from '../../shared/bridge/api';
import { failureMessage } from '../../shared/bridge/failureMessage';
import { arrayOf, asRecord } from './collections';
import type { NextAction, Readiness, VerificationMemory } from './serverTypes';
import { useProjects } from '../../shared/projects/useProjects';
import { fetchServerJson, useServerResource } from './useServerResource';

interface NextActionsBody {
  actions: NextAction[];
  readiness: Readiness | null;
  verification: VerificationMemory | null;
  generatedAt: string | null;
}

function readNextActions(body: unknown): NextActionsBody {
  const record = asRecord(body);
  return {
    actions: arrayOf<NextAction>(record?.actions).filter((action) => asRecord(action) && typeof action.id === 'string'),
    readiness: asRecord(record?.readiness) as Readiness | null,
    verification: asRecord(record?.verification) as VerificationMemory | null,
    generatedAt: typeof record?.generatedAt === 'string' ? record.generatedAt : null,
  };
}

export interface VerificationRecord {
  checkId: string;
  outcome: string;
  command?: string;
  summary?: string;
}

export function useNextActions() {
  const { activeProjectId } = useProjects();
  const { data, loading, error, reload } = useServerResource('/api/next-actions', null, readNextActions);
  const [submittingActionId, setSubmittingActionId] = useState<string | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);

  const send = useCallback(
    async (path: string, savingId: string, body: unknown): Promise<boolean> => {
      if (!activeProjectId) return false;
      setSubmittingActionId(savingId);
      setSaveError(null);
      try {
        await fetchServerJson(apiUrl(path, activeProjectId), {
          method: 'PUT',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(body),
        });
        reload();
        return true;
      } catch (failure) {
        setSaveError(failureMessage(failure));
        return false;
      } finally {
        setSubmittingActionId(null);
      }
    },
    [activeProjectId, reload],
  );

  const recordFeedback = useCallback(
    (action: NextAction, outcome: string) => {
      if (!action.id) return Promise.resolve(false);
      return send('/api/next-actions/feedback', action.id, {
        actionId: action.id,
        kind: action.kind,
        featureId: action.featureId,
        title: action.title,
        outcome,
      });
    },
    [send],
  );

  const recordVerification = useCallback(
    ({ checkId, outcome, command, summary }: VerificationRecord) => {
      if (!checkId || !outcome) return Promise.resolve(false);
      return send('/api/next-actions/verification', `verification:${checkId}`, { checkId, outcome, command, summary });
    },
    [send],
  );

  return {
    actions: data?.actions ?? [],
    readiness: data?.readiness ?? null,
    verification: data?.verification ?? null,
    generatedAt: data?.generatedAt ?? null,
    loading,
    error,
    reload,
    recordFeedback,
    recordVerification,
    submittingActionId,
    saveError,
  };
}
