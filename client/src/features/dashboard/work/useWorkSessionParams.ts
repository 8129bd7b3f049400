import { useCallback } from 'react';
import { useSearchParams } from 'react-router-dom';

// The Work Session page keeps its focus in the address, so links can open it on a feature.
export function useWorkSessionParams() {
  const [params, setParams] = useSearchParams();
  const update = useCallback(
    (change: (next: URLSearchParams) => void) => {
      setParams((current) => {
        const next = new URLSearchParams(current);
        change(next);
        return next;
      });
    },
    [setParams],
  );
  return {
    feature: params.get('feature'),
    action: params.get('action'),
    briefOpen: params.get('brief') === '1',
    packetOpen: params.get('packet') === '1',
    update,
  };
}

export function setOrDelete(params: URLSearchParams, key: string, value: string | null | undefined) {
  if (value) params.set(key, value);
  else params.delete(key);
}
