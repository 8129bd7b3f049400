// The menu's Quick Search on another page lands on "/docs" with the router state
// openQuickSearch: open the dialog once the document is chosen, then drop the state so that it
// opens only once.
import { useEffect } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';

export function useOpenQuickSearchState(
  path: string,
  filesLoading: boolean,
  fileCount: number,
  open: () => void,
): void {
  const location = useLocation();
  const navigate = useNavigate();
  const wanted = Boolean((location.state as { openQuickSearch?: unknown } | null)?.openQuickSearch);
  // Without a path the default document is about to be chosen, unless the list is empty.
  const waiting = !path && (filesLoading || fileCount > 0);
  useEffect(() => {
    if (!wanted || waiting) return;
    open();
    navigate({ pathname: location.pathname, hash: location.hash }, { replace: true, state: null });
  }, [wanted, waiting, open, navigate, location.pathname, location.hash]);
}
