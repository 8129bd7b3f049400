import { useCallback, useEffect } from 'react';
import { useNavigate } from 'react-router-dom';
import { docRoute } from '../../shared/bridge/docPaths';
import { DISCARD_QUESTION } from '../../shared/documents/docsPage';
import { installLeaveGuard } from '../../shared/leaveGuard';

// Opening another document asks before unsaved edits are dropped, and so does leaving the page.
// The answer says whether the choice was taken.
export function useSelectDocument(path: string, hasUnsavedChanges: boolean): (next: string) => boolean {
  const navigate = useNavigate();
  useEffect(
    () => (hasUnsavedChanges ? installLeaveGuard(() => window.confirm(DISCARD_QUESTION)) : undefined),
    [hasUnsavedChanges],
  );
  return useCallback(
    (next: string) => {
      if (!next || next === path) return true;
      if (hasUnsavedChanges && !window.confirm(DISCARD_QUESTION)) return false;
      navigate(docRoute(next));
      return true;
    },
    [path, hasUnsavedChanges, navigate],
  );
}
