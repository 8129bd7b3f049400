// The document's file references that name existing project files: reference as written → path.
import { useEffect, useMemo, useState } from 'react';
import { apiFetch, apiUrl } from '../../shared/bridge/api';
import { runInSlices, WHOLE_AT_ONCE_CHARS } from '../../shared/backgroundSlices';
import { CODE_REF_DEBOUNCE_MS, codeRefScan, findCodeRefs } from './codeRefs';

export type CodeRefMap = ReadonlyMap<string, string>;

export const NO_CODE_REFS: CodeRefMap = new Map();

function resolvedMap(body: unknown): CodeRefMap {
  const resolved = body !== null && typeof body === 'object' ? (body as { resolved?: unknown }).resolved : undefined;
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
  // A long text's references are found in slices after its first screen.
  const atOnce = markdown.length <= WHOLE_AT_ONCE_CHARS;
  const refs = useMemo(() => (enabled && atOnce ? findCodeRefs(markdown) : null), [markdown, enabled, atOnce]);
  const [found, setFound] = useState<{ fromPath: unknown; refs: string[] } | null>(null);
  useEffect(() => {
    if (!enabled || atOnce) return undefined;
    const scan = codeRefScan(markdown);
    return runInSlices(
      (deadline) => scan.advance(deadline),
      () => setFound({ fromPath, refs: scan.refs() }),
    );
  }, [markdown, enabled, atOnce, fromPath]);
  // One text stands for the list, so a new but equal list sends nothing. While an edited long
  // text is read again, the document keeps the references it had.
  const key = (refs ?? (enabled && found !== null && found.fromPath === fromPath ? found.refs : [])).join('\n');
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
