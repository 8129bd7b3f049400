import { render, screen } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { ROUTER_FUTURE } from '../../shared/routerFuture';
import { useOpenQuickSearchState } from './useOpenQuickSearchState';

function Probe({ path, loading, count, open }: { path: string; loading: boolean; count: number; open: () => void }) {
  useOpenQuickSearchState(path, loading, count, open);
  const location = useLocation();
  return <output>{JSON.stringify(location.state)}</output>;
}

test.each([
  ['the list is loading', '', true, 3, 0],
  ['the default document is about to be chosen', '', false, 3, 0],
  ['a document is open', 'a.md', false, 3, 1],
  ['the list is empty', '', false, 0, 1],
])('with the router state and %s it opens %d time(s)', (_, path, loading, count, times) => {
  const open = vi.fn();
  const tree = (
    <MemoryRouter initialEntries={[{ pathname: '/docs', state: { openQuickSearch: true } }]} future={ROUTER_FUTURE}>
      <Probe path={path} loading={loading} count={count} open={open} />
    </MemoryRouter>
  );
  const { rerender } = render(tree);
  rerender(tree);
  expect(open).toHaveBeenCalledTimes(times);
  expect(screen.getByRole('status')).toHaveTextContent(times ? 'null' : '{"openQuickSearch":true}');
});
