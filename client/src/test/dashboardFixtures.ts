// Answers of a dashboard server for a small backlog.
export const FEATURES_BODY = {
  features: [
    { id: 'F-1', name: 'Login', status: 'done', description: 'Sign in', dependencies: [], doc: 'docs/login.md' },
    {
      id: 'F-2',
      name: 'Search <b>bold</b>',
      status: 'in-progress',
      priority: 'HIGH',
      dependencies: ['F-1'],
      acceptance_criteria: ['finds words'],
      test_steps: ['type a word'],
    },
    { id: 'F-3', name: 'Export', status: 'not-started', dependencies: ['F-2', 'F-404'] },
  ],
  stats: { total: 3, done: 1, inProgress: 1, notStarted: 1, fail: 0, completionPercent: 33 },
};

export const NEXT_ACTIONS_BODY = {
  actions: [
    {
      id: 'act-1',
      kind: 'feature',
      featureId: 'F-2',
      title: 'Finish search',
      reason: 'It blocks export',
      owner: 'agent',
      confidence: 'high',
      evidence: ['tests fail'],
      inputs: { docs: ['docs/search.md'], files: ['src/search.ts'], verification: ['npm test'] },
    },
  ],
  readiness: { state: 'ready', confidence: 'high', summary: 'ok', signals: [] },
  verification: { checks: [{ id: 'unit', label: 'Unit tests', status: 'passed', command: 'npm test' }] },
  generatedAt: '2026-12-16',
};

export const GUIDANCE_BODY = {
  state: 'actionable',
  confidence: 'high',
  title: 'Search guidance',
  summary: 'Finish the index',
  nextStep: 'Write the tokenizer',
  reason: 'Nothing else blocks it',
  relevantDocs: ['docs/search.md', 'docs/index.md'],
  relevantFiles: ['src/index.ts'],
  verificationTargets: ['npm test'],
};

export const DASHBOARD_ROUTES = {
  'GET /api/features': FEATURES_BODY,
  'GET /api/next-actions': NEXT_ACTIONS_BODY,
  'GET /api/harness/analyzer': {
    state: 'healthy',
    summary: 'Fine',
    overallScore: 90,
    dimensions: [{ id: 'd', label: 'Docs', score: 0, summary: 'none' }],
    findings: [],
  },
  'GET /api/features/F-2/guidance': GUIDANCE_BODY,
  'GET /api/features/F-2/brief': { goal: 'Ship search', pasteText: 'brief text' },
  'GET /api/next-actions/packet': { kind: 'feature', featureId: 'F-2', confidence: 'high' },
  'GET /api/ai/config': { enabled: true, provider: 'local', models: { primary: 'm1' }, supportedTasks: ['repo-qa'] },
  'GET /api/markdown-files/progress.md': { content: '## Session 4\n### Done\n- wrote the <em>index</em>' },
};
