import { useParams } from 'react-router-dom';

/** The routed document's path: the first segment and the rest of the route. */
export function useDocumentPath(): string {
  const params = useParams();
  const first = params.path ?? '';
  const rest = params['*'] ?? '';
  return rest ? `${first}/${rest}` : first;
}
