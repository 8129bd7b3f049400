// One project file read for the code viewer; answers for an older path or project are dropped.
import { useEffect, useState } from 'react';
import { apiFetch } from '../../shared/bridge/api';
import { codeFileUrl } from './codeViewer';
import { failureMessage } from '../../shared/bridge/failureMessage';
import type { FileRecord } from '../../shared/documents/markdownFiles';

export interface CodeFileState {
  file: FileRecord | null;
  error: string | null;
}

const EMPTY: CodeFileState = { file: null, error: null };

export function useCodeFile(path: string, projectId: string | null | undefined): CodeFileState {
  const [state, setState] = useState<CodeFileState>(EMPTY);
  useEffect(() => {
    if (!path) return undefined;
    let current = true;
    setState(EMPTY);
    (async () => {
      try {
        const response = await apiFetch(codeFileUrl(path, projectId));
        const body: unknown = await response.json().catch(() => ({}));
        if (!response.ok) {
          const error = body !== null && typeof body === 'object' ? (body as { error?: unknown }).error : undefined;
          throw new Error(typeof error === 'string' && error !== '' ? error : `HTTP ${response.status}`);
        }
        // An answer that is not a record still opens, as an empty file.
        const record = body !== null && typeof body === 'object' ? body : {};
        if (current) setState({ file: record as FileRecord, error: null });
      } catch (failure) {
        if (current) setState({ file: null, error: failureMessage(failure) });
      }
    })();
    return () => {
      current = false;
    };
  }, [path, projectId]);
  return state;
}
