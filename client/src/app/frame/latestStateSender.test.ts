import { expect, it, vi } from 'vitest';
import { deferred, type Deferred } from '../../test/deferred';
import { createLatestStateSender } from './latestStateSender';

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

it('keeps one request in flight and then sends only the latest differing state', async () => {
  const pending: Deferred<void>[] = [];
  const send = vi.fn(() => {
    const request = deferred<void>();
    pending.push(request);
    return request.promise;
  });
  const request = createLatestStateSender<string>(send);

  request('a');
  request('b');
  request('');
  expect(send.mock.calls).toEqual([['a']]);

  pending[0].reject(new Error('failed'));
  await flush();
  expect(send.mock.calls).toEqual([['a'], ['']]);

  request('c');
  request('');
  pending[1].resolve();
  await flush();
  expect(send.mock.calls).toEqual([['a'], ['']]);
});
