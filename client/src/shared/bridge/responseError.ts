// The message of a response that is not ok: the backend's own error text when the body has one,
// otherwise the status line.
export async function responseErrorMessage(response: Response): Promise<string> {
  try {
    const body = (await response.json()) as { error?: unknown } | null;
    if (body && typeof body.error === 'string' && body.error !== '') return body.error;
  } catch {
    // Not JSON: the status says what happened.
  }
  return `HTTP ${response.status}: ${response.statusText}`;
}
