import { useCallback, useMemo, useState, type ReactNode } from 'react';
import { LightboxContext, type LightboxPayload } from './LightboxContext';
import { LightboxOverlay } from './LightboxOverlay';

/** One lightbox per rendered document: images and diagrams open in it at full window size. */
export function LightboxProvider({ children }: { children?: ReactNode }) {
  const [shown, setShown] = useState<{ payload: LightboxPayload; serial: number } | null>(null);
  const open = useCallback(
    (payload: LightboxPayload) => setShown((current) => ({ payload, serial: (current?.serial ?? 0) + 1 })),
    [],
  );
  const close = useCallback(() => setShown(null), []);
  const value = useMemo(() => ({ open, close }), [open, close]);
  return (
    <LightboxContext.Provider value={value}>
      {children}
      {/* Each opening mounts a new overlay, which starts at zoom 1. */}
      {shown && <LightboxOverlay key={shown.serial} payload={shown.payload} onClose={close} />}
    </LightboxContext.Provider>
  );
}
