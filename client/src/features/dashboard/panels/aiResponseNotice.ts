import type { AiResponse } from '../useAiAssist';

export function responseStatusLabel(response: AiResponse): string {
  if (response.status === 'ready') return 'Ready';
  if (response.status === 'invalid') return 'Invalid output';
  if (response.diagnostics?.kind === 'timeout') return 'Timed out';
  return 'Unavailable';
}

// What a response that is not ready tells the user, or nothing for a ready one.
export function responseNotice(response: AiResponse): { title: string; text: string } | null {
  if (response.status === 'ready') return null;
  const diagnostics = response.diagnostics ?? {};
  if (response.status === 'invalid') {
    return {
      title: 'Invalid AI output was rejected',
      text: 'The model response did not match the approved contract, so it was blocked before any suggestion reached the repo workflow. Retry the action or continue with deterministic guidance.',
    };
  }
  if (diagnostics.kind === 'timeout') {
    const within =
      typeof diagnostics.timeoutMs === 'number' ? `within ${diagnostics.timeoutMs}ms` : 'before the request timed out';
    return {
      title: 'The AI request timed out',
      text: `The provider did not return a usable response ${within}. Retry the action or narrow the request context before trying again.`,
    };
  }
  if (diagnostics.kind === 'disabled') {
    return {
      title: 'AI is disabled in this environment',
      text: 'This surface can still rely on deterministic guidance, analyzer findings, and tracked docs while the shared AI provider remains off.',
    };
  }
  return {
    title: 'AI is temporarily unavailable',
    text: 'The provider did not return a usable advisory response. Retry the action later or continue with the deterministic workflow already on the page.',
  };
}
