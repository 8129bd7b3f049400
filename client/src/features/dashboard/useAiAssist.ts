import { useCallback, useEffect, useRef, useState } from 'react';
import { apiUrl } from '../../shared/bridge/api';
import { failureMessage } from '../../shared/bridge/failureMessage';
import { asRecord, textList } from './collections';
import { useProjects } from '../../shared/projects/useProjects';
import { fetchServerJson } from './useServerResource';

export interface AiConfig {
  enabled: boolean;
  provider: string;
  models: { primary?: string } | null;
  supportedTasks: string[];
}

export interface AiResponse {
  status?: string;
  diagnostics?: { kind?: string; timeoutMs?: number; latencyMs?: number };
  summary?: string;
  answerMarkdown?: string;
  recommendations?: { id?: string; title?: string; kind?: string; reason?: string }[];
  proposedArtifacts?: { path?: string; kind?: string; reason?: string; content?: string }[];
  citations?: { label?: string; path?: string }[];
  followUps?: string[];
  usage?: { model?: string; inputTokens?: number; outputTokens?: number };
}

export interface AiRequest {
  task: string;
  prompt: string;
  [key: string]: unknown;
}

export const DEFAULT_AI_CONFIG: AiConfig = { enabled: false, provider: '', models: null, supportedTasks: [] };

function readConfig(body: unknown): AiConfig {
  const record = asRecord(body);
  if (!record) return DEFAULT_AI_CONFIG;
  return {
    enabled: record.enabled === true,
    provider: typeof record.provider === 'string' ? record.provider : '',
    models: asRecord(record.models) as AiConfig['models'],
    supportedTasks: textList(record.supportedTasks),
  };
}

// Reads the JSON body of a write and fails with its error, or the status.
export async function postJson(url: string, body: unknown): Promise<unknown> {
  const response = await fetch(url, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  let parsed: unknown = null;
  try {
    parsed = await response.json();
  } catch {
    parsed = null;
  }
  if (!response.ok) {
    const error = asRecord(parsed)?.error;
    throw new Error(typeof error === 'string' && error !== '' ? error : `HTTP ${response.status}`);
  }
  return parsed;
}

export function useAiAssist() {
  const { activeProjectId, loading: projectsLoading } = useProjects();
  const [config, setConfig] = useState<AiConfig>(DEFAULT_AI_CONFIG);
  const [configLoading, setConfigLoading] = useState(true);
  const [configError, setConfigError] = useState<string | null>(null);
  const [response, setResponse] = useState<AiResponse | null>(null);
  const [responseLoading, setResponseLoading] = useState(false);
  const [responseError, setResponseError] = useState<string | null>(null);
  const [activeActionId, setActiveActionId] = useState<string | null>(null);
  const latest = useRef(0);

  useEffect(() => {
    if (projectsLoading) {
      setConfigLoading(true);
      return;
    }
    const request = ++latest.current;
    setConfigLoading(true);
    setConfigError(null);
    fetchServerJson(apiUrl('/api/ai/config', activeProjectId || null))
      .then((body) => {
        if (request !== latest.current) return;
        setConfig(readConfig(body));
        setConfigLoading(false);
      })
      .catch((failure: unknown) => {
        if (request !== latest.current) return;
        setConfig(DEFAULT_AI_CONFIG);
        setConfigError(failureMessage(failure));
        setConfigLoading(false);
      });
  }, [activeProjectId, projectsLoading]);

  const submit = useCallback(
    async ({ actionId, ...request }: { actionId: string } & Record<string, unknown>) => {
      setResponseLoading(true);
      setResponseError(null);
      setActiveActionId(actionId);
      try {
        const body = await postJson(apiUrl('/api/ai/assist', activeProjectId || null), request);
        const next = (asRecord(asRecord(body)?.response) as AiResponse | null) ?? null;
        setResponse(next);
        return next;
      } catch (failure) {
        setResponseError(failureMessage(failure));
        throw failure;
      } finally {
        setResponseLoading(false);
        setActiveActionId(null);
      }
    },
    [activeProjectId],
  );

  const clearResponse = useCallback(() => {
    setResponse(null);
    setResponseLoading(false);
    setResponseError(null);
    setActiveActionId(null);
  }, []);

  return {
    config,
    configLoading,
    configError,
    response,
    responseLoading,
    responseError,
    activeActionId,
    submit,
    clearResponse,
  };
}
