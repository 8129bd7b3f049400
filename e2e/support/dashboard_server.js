// A loopback stand-in for the browser setting's dashboard server: the built web UI plus fixture
// answers for the routes its screens ask for. Requests are recorded for the tests to inspect.
import { readFile } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = path.resolve(here, '..', '..', 'client', 'dist');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff': 'font/woff',
  '.woff2': 'font/woff2',
  '.json': 'application/json',
};

const today = new Date().toISOString().slice(0, 10);

export const FIXTURE = {
  projects: [
    {
      id: 'demo',
      name: 'Demo',
      folderPath: '/srv/demo',
      enabled: true,
      excludedMarkdownFolders: [],
      createdAt: '2026-01-01T00:00:00.000Z',
      updatedAt: '2026-01-01T00:00:00.000Z',
    },
  ],
  features: [
    { id: 'F-1', name: 'Sign in', status: 'done', description: 'Users sign in', dependencies: [], priority: 'high' },
    { id: 'F-2', name: 'Search', status: 'in-progress', description: 'Full-text search', dependencies: ['F-1'] },
    { id: 'F-3', name: 'Export', status: 'not-started', description: 'HTML export', dependencies: ['F-2'] },
    { id: 'F-4', name: 'Sync', status: 'fail', description: 'Cloud sync', dependencies: ['F-1', 'F-2'] },
  ],
};

function stats(features) {
  const count = (status) => features.filter((feature) => feature.status === status).length;
  const done = count('done');
  return {
    total: features.length,
    done,
    inProgress: count('in-progress'),
    notStarted: count('not-started'),
    fail: count('fail'),
    completionPercent: Math.round((done / features.length) * 100),
  };
}

function routes(state) {
  return {
    'GET /api/projects': () => ({ projects: FIXTURE.projects }),
    'GET /api/features': () => ({ features: state.features, stats: stats(state.features) }),
    'GET /api/next-actions': () => ({
      actions: [
        {
          id: 'next-1',
          kind: 'feature',
          featureId: 'F-2',
          title: 'Finish the search index',
          reason: 'Export depends on it.',
          owner: 'agent',
          confidence: 'high',
          evidence: ['2 failing tests'],
          inputs: { docs: ['docs/search.md'], files: ['src/search.ts'], verification: ['npm test'] },
        },
      ],
      readiness: { state: 'ready', confidence: 'high', summary: 'Inputs are complete.', signals: [] },
      verification: { checks: [{ id: 'unit', label: 'Unit tests', status: 'passed', command: 'npm test' }] },
      generatedAt: today,
    }),
    'GET /api/harness/analyzer': () => ({
      state: 'healthy',
      summary: 'The harness is in good shape.',
      overallScore: 88,
      recommendedFocus: 'Keep recording evidence.',
      dimensions: [{ id: 'docs', label: 'Docs', score: 92, summary: 'Up to date' }],
      findings: [],
    }),
    'GET /api/ai/config': () => ({ enabled: false, provider: '', models: null, supportedTasks: [] }),
    'GET /api/features/F-2/guidance': () => ({
      state: 'actionable',
      confidence: 'high',
      title: 'Finish the search index',
      summary: 'The tokenizer is the last missing piece.',
      nextStep: 'Write the tokenizer',
      reason: 'Export waits for search.',
      unmetAcceptanceCriteria: ['Finds words in every document'],
      relevantDocs: ['docs/search.md'],
      relevantFiles: ['src/search.ts'],
      verificationTargets: ['npm test'],
    }),
    'GET /api/features/F-2/brief': () => ({ goal: 'Ship search', pasteText: 'Goal: ship search.' }),
    'GET /api/next-actions/packet': () => ({ kind: 'feature', featureId: 'F-2', confidence: 'high' }),
    'GET /api/file-graph': () => ({
      nodes: [
        { id: 'docs/search.md', type: 'file', label: 'search.md' },
        { id: 'docs/export.md', type: 'file', label: 'export.md' },
        { id: 'F-2', type: 'feature', label: 'F-2' },
        { id: 'F-3', type: 'feature', label: 'F-3' },
      ],
      edges: [
        { source: 'docs/search.md', target: 'F-2' },
        { source: 'docs/export.md', target: 'F-3' },
      ],
    }),
    'GET /api/git-log': () =>
      Array.from({ length: 12 }, (_, index) => ({
        hash: `abc${index}def0123`,
        date: today,
        message: `Commit ${index}`,
        author: 'Dev',
      })),
    'GET /api/markdown-files/progress.md': () => ({
      path: 'progress.md',
      name: 'progress.md',
      content: '## Session 7\n### Done\n- Indexed the docs\n',
      size: 40,
      lastModified: '2026-01-01T00:00:00.000Z',
    }),
  };
}

function readBody(request) {
  return new Promise((resolve) => {
    let text = '';
    request.on('data', (chunk) => (text += chunk));
    request.on('end', () => resolve(text));
  });
}

export async function startDashboardServer() {
  const state = { features: structuredClone(FIXTURE.features), requests: [] };
  const table = routes(state);
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const body = await readBody(request);
    state.requests.push({ method: request.method, path: url.pathname, query: url.search, body });
    const send = (status, value, type = 'application/json') => {
      response.writeHead(status, { 'Content-Type': type });
      response.end(typeof value === 'string' || Buffer.isBuffer(value) ? value : JSON.stringify(value));
    };
    const featureSave = /^\/api\/features\/([^/]+)$/.exec(url.pathname);
    if (request.method === 'PUT' && featureSave) {
      const id = decodeURIComponent(featureSave[1]);
      const feature = state.features.find((entry) => entry.id === id);
      if (!feature) return send(404, { error: `Feature not found: ${id}` });
      Object.assign(feature, JSON.parse(body));
      return send(200, { feature });
    }
    const handler = table[`${request.method} ${url.pathname}`];
    if (handler) return send(200, handler());
    if (url.pathname.startsWith('/api/')) return send(404, { error: 'Not found' });
    // The web UI: a file of the build, or its page for any client route.
    const file = path.join(dist, path.normalize(url.pathname).replace(/^(\.\.[/\\])+/, ''));
    const target = file.startsWith(dist) && path.extname(file) ? file : path.join(dist, 'index.html');
    try {
      send(200, await readFile(target), TYPES[path.extname(target)] ?? 'application/octet-stream');
    } catch {
      send(404, 'Not found', 'text/plain');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    state,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
