// The document's file references that name existing project files: reference as written → path.
import { useEffect, useMemo, useState } from 'react';
import { apiFetch, apiUrl } from '../lib/api';
import { CODE_REF_DEBOUNCE_MS, findCodeRefs } from '../lib/codeRefs';

export type CodeRefMap = ReadonlyMap<string, string>;

export const NO_CODE_REFS: CodeRefMap = new Map();

function resolvedMap(body: unknown): CodeRefMap {
  const resolved =
    body !== null && typeof body === 'object' ? (body as { resolved?: unknown }).resolved : undefined;
  if (resolved === null || typeof resolved !== 'object') return NO_CODE_REFS;
  const map = new Map<string, string>();
  for (const [ref, path] of Object.entries(resolved as Record<string, unknown>)) {
    if (typeof path === 'string' && path !== '') map.set(ref, path);
  }
  return map.size === 0 ? NO_CODE_REFS : map;
}

export function useCodeRefs(
  markdown: string,
  fromPath: string | null | undefined,
  projectId: string | null | undefined,
  enabled = true,
): CodeRefMap {
  const refs = useMemo(() => (enabled ? findCodeRefs(markdown) : []), [markdown, enabled]);
  // One text stands for the list, so a new but equal list sends nothing.
  const key = refs.join('\n');
  const [map, setMap] = useState<CodeRefMap>(NO_CODE_REFS);

  useEffect(() => {
    if (key === '') {
      setMap(NO_CODE_REFS);
      return undefined;
    }
    let current = true;
    const timer = window.setTimeout(async () => {
      try {
        const response = await apiFetch(apiUrl('/api/code-files/resolve', projectId), {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ from: fromPath ?? '', refs: key.split('\n') }),
        });
        const body: unknown = response.ok ? await response.json() : { resolved: {} };
        if (current) setMap(resolvedMap(body));
      } catch {
        if (current) setMap(NO_CODE_REFS);
      }
    }, CODE_REF_DEBOUNCE_MS);
    return () => {
      current = false;
      window.clearTimeout(timer);
    };
  }, [key, fromPath, projectId]);

  return map;
}
