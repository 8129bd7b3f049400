export function latencyText(latencyMs: unknown): string {
  if (typeof latencyMs !== 'number' || !Number.isFinite(latencyMs) || latencyMs < 0) return '';
  if (latencyMs < 1000) return `${latencyMs}ms`;
  const seconds = latencyMs / 1000;
  return `${latencyMs < 10000 ? seconds.toFixed(1) : seconds.toFixed(0)}s`;
}
