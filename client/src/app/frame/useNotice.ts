import { useCallback, useEffect, useState } from 'react';

export const NOTICE_TIMEOUT_MS = 4000;

interface Notice {
  text: string;
  // Distinguishes a repeated text so that it restarts the timer too.
  serial: number;
}

const NONE: Notice = { text: '', serial: 0 };

export function useNotice() {
  const [notice, setNotice] = useState<Notice>(NONE);

  useEffect(() => {
    if (!notice.text) return undefined;
    const timer = window.setTimeout(() => setNotice(NONE), NOTICE_TIMEOUT_MS);
    return () => window.clearTimeout(timer);
  }, [notice]);

  const showNotice = useCallback((text: string) => {
    setNotice((current) => ({ text, serial: current.serial + 1 }));
  }, []);
  const dismissNotice = useCallback(() => setNotice(NONE), []);

  return { notice: notice.text, showNotice, dismissNotice };
}
