import { vi } from 'vitest';

export interface FakeServerRequest {
  method: string;
  path: string;
  query: URLSearchParams;
  body: unknown;
}

type Reply = unknown | ((request: FakeServerRequest) => unknown);
export type FakeServerRoutes = Record<string, Reply>;

export class FakeServerStatus {
  constructor(
    readonly status: number,
    readonly body: unknown,
    readonly statusText = 'Error',
  ) {}
}

// A stand-in for the dashboard server: "METHOD /path" keys answer JSON; unknown routes are 404.
export function installFakeServer(routes: FakeServerRoutes) {
  const requests: FakeServerRequest[] = [];
  const fetchMock = vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
    const url = new URL(String(input), 'http://dashboard.test');
    const method = (init?.method ?? 'GET').toUpperCase();
    const request: FakeServerRequest = {
      method,
      path: url.pathname,
      query: url.searchParams,
      body: typeof init?.body === 'string' ? JSON.parse(init.body) : null,
    };
    requests.push(request);
    const key = `${method} ${url.pathname}`;
    if (!(key in routes)) return new Response('Not found', { status: 404, statusText: 'Not Found' });
    const route = routes[key];
    const reply = typeof route === 'function' ? (route as (request: FakeServerRequest) => unknown)(request) : route;
    const resolved = await reply;
    if (resolved instanceof FakeServerStatus) {
      const text = typeof resolved.body === 'string' ? resolved.body : JSON.stringify(resolved.body);
      return new Response(text, { status: resolved.status, statusText: resolved.statusText });
    }
    return new Response(JSON.stringify(resolved), { status: 200, headers: { 'Content-Type': 'application/json' } });
  });
  vi.stubGlobal('fetch', fetchMock);
  return { requests, fetchMock };
}
