import { describe, expect, it, test } from 'vitest';
import { isAssistantContextPath, assistantContextPaths } from './contextPaths';
import { featurePayload, formFromFeature, normalizePriority, saveFailureMessage } from './featureForm';
import { nextSort, parseStatusFilter, visibleFeatures, DEFAULT_SORT } from './featureTable';
import { commitTooltip, countByDate, heatmapColor, heatmapWeeks, maxCount } from './heatmap';
import { latencyText } from './latency';
import { parseProgressSession } from './progressSession';
import { deriveFocus } from './workSession';
import type { Feature } from './serverTypes';

describe('parseProgressSession', () => {
  it('takes the first session block only, with metadata and sections', () => {
    const text = [
      '# Progress',
      '<!-- ## Session 0 hidden -->',
      '## Session 12 — tidy',
      '**Date**: 2026-01-02',
      '**Focus**: - not metadata',
      'loose line before any section',
      '### Done',
      'wrote tests   ',
      '',
      'more',
      '**Next**:',
      'ship it',
      '## Session 11',
      'older',
    ].join('\n');
    const session = parseProgressSession(text);
    expect(session?.title).toBe('Session 12 — tidy');
    expect(session?.metadata).toEqual({ Date: '2026-01-02' });
    expect(session?.sections).toEqual({
      Focus: '- not metadata\nloose line before any section',
      Done: 'wrote tests\n\nmore',
      Next: 'ship it',
    });
    expect(session?.raw.endsWith('ship it')).toBe(true);
  });

  test.each([
    ['## Current Session - today\nbody', 'Current Session - today'],
    ['## Previous Session\nbody', 'Previous Session'],
    ['## Sessions overview\n## Session 3\nbody', 'Session 3'],
  ])('recognises the heading in %j', (text, title) => {
    expect(parseProgressSession(text)?.title).toBe(title);
  });

  it('answers nothing without a session heading, also inside comments', () => {
    expect(parseProgressSession('# Notes\n<!--\n## Session 1\n-->\n## Later')).toBeNull();
  });
});

describe('assistant context paths', () => {
  test.each([
    ['docs/a.md', true],
    [' docs\\b.md ', true],
    ['package.json', true],
    ['src/app.ts', false],
    ['../outside.md', false],
    ['/abs.md', false],
    ['', false],
  ])('%j allowed: %s', (path, allowed) => {
    expect(isAssistantContextPath(path)).toBe(allowed);
  });

  it('starts with the progress log and the backlog, without duplicates', () => {
    expect(assistantContextPaths(['docs/a.md', 'progress.md'], ['src/x.ts', 'docs/a.md'])).toEqual([
      'progress.md',
      'feature_list.json',
      'docs/a.md',
    ]);
  });
});

describe('latencyText', () => {
  test.each([
    [Number.NaN, ''],
    [-1, ''],
    ['12', ''],
    [250, '250ms'],
    [1500, '1.5s'],
    [9999, '10.0s'],
    [10000, '10s'],
  ])('%j reads %j', (latency, text) => {
    expect(latencyText(latency)).toBe(text);
  });
});

describe('git activity heatmap', () => {
  it("spans 52 weeks from a Sunday to this week's Saturday", () => {
    const weeks = heatmapWeeks(new Date(2026, 11, 16, 12), new Map([['2026-12-15', 3]]));
    expect(weeks).toHaveLength(52);
    expect(weeks.every((week) => week.length === 7)).toBe(true);
    const last = weeks[51];
    expect(last[6].date).toBe('2026-12-19');
    expect(weeks[0][0].date).toBe('2025-12-21');
    expect(last[2]).toEqual({ date: '2026-12-15', count: 3 });
  });

  it('counts every commit date towards max, also outside the grid', () => {
    const counts = countByDate([
      { hash: 'a', date: '2020-01-01', message: '', author: '' },
      { hash: 'b', date: '2020-01-01', message: '', author: '' },
      { hash: 'c', date: '2026-12-15', message: '', author: '' },
    ]);
    expect(maxCount(counts)).toBe(2);
    expect(maxCount(new Map())).toBe(1);
  });

  test.each([
    [0, 4, 'var(--bg-elevated)'],
    [0.9, 4, '#166534'],
    [1, 4, '#15803d'],
    [2, 4, '#16a34a'],
    [3, 4, 'var(--status-done)'],
    [9, 4, 'var(--status-done)'],
  ])('count %d of max %d is %s', (count, max, color) => {
    expect(heatmapColor(count, max)).toBe(color);
  });

  it('says "commit" for one and "commits" otherwise', () => {
    expect(commitTooltip({ date: '2026-01-01', count: 1 })).toBe('2026-01-01 — 1 commit');
    expect(commitTooltip({ date: '2026-01-01', count: 0 })).toBe('2026-01-01 — 0 commits');
  });
});

const FEATURES: Feature[] = [
  { id: 'F-002', name: 'beta', status: 'fail', description: 'Needs work' },
  { id: 'F-010', name: 'Alpha', status: 'done' },
  { id: 'F-001', name: 'gamma', status: 'weird' },
  { id: 'F-003', name: 'Delta', status: 'in-progress', description: 'Search me' },
];

describe('feature table rows', () => {
  test.each([
    ['all', '', DEFAULT_SORT, ['F-010', 'F-003', 'F-002', 'F-001']],
    ['all', '', { column: 'name', ascending: true }, ['F-010', 'F-002', 'F-003', 'F-001']],
    ['all', '', { column: 'status', ascending: true }, ['F-010', 'F-003', 'F-002', 'F-001']],
    ['all', '  SEARCH ', DEFAULT_SORT, ['F-003']],
    ['fail', '', DEFAULT_SORT, ['F-002']],
    ['done', 'beta', DEFAULT_SORT, []],
  ] as const)('filter %s, query %j, sort %j', (filter, query, sort, ids) => {
    expect(visibleFeatures(FEATURES, filter, query, sort).map((feature) => feature.id)).toEqual(ids);
  });

  it('a status outside the five shows everything', () => {
    expect(parseStatusFilter('blocked')).toBe('all');
    expect(parseStatusFilter(null)).toBe('all');
    expect(parseStatusFilter('fail')).toBe('fail');
  });

  it('flips the sorted column; others start ascending, the id descending', () => {
    expect(nextSort(DEFAULT_SORT, 'id')).toEqual({ column: 'id', ascending: true });
    expect(nextSort(DEFAULT_SORT, 'name')).toEqual({ column: 'name', ascending: true });
    expect(nextSort({ column: 'name', ascending: true }, 'id')).toEqual({ column: 'id', ascending: false });
  });
});

describe('feature editor form', () => {
  test.each([
    [' HIGH ', 'high'],
    ['Critical', 'critical'],
    ['urgent', 'medium'],
    [undefined, 'medium'],
  ])('priority %j is edited as %s', (stored, edited) => {
    expect(normalizePriority(stored)).toBe(edited);
  });

  it('round-trips lists and drops blank entries', () => {
    const form = formFromFeature({ id: 'F-1', dependencies: ['F-2'], acceptance_criteria: ['a', 'b'] });
    expect(form.status).toBe('not-started');
    expect(form.acceptanceCriteria).toBe('a\nb');
    const payload = featurePayload({ ...form, dependencies: 'F-2,\nF-3', acceptanceCriteria: 'a\n\n  b  \n' });
    expect(payload.dependencies).toEqual(['F-2', 'F-3']);
    expect(payload.acceptance_criteria).toEqual(['a', 'b']);
    expect(payload.test_steps).toEqual([]);
  });

  test.each([
    [400, '{"error":"name is required"}', 'name is required'],
    [404, '<pre>Cannot PUT /api/features/F-1</pre>', 'restart'],
    [500, 'plain failure', 'plain failure'],
    [502, '', 'HTTP 502'],
  ])('a %d answer %j reads as %j', (status, body, expected) => {
    expect(saveFailureMessage(status, body)).toContain(
      expected === 'restart' ? 'Restart it before saving again' : expected,
    );
  });
});

describe('work session focus', () => {
  const features: Feature[] = [
    { id: 'F-1', status: 'done' },
    { id: 'F-2', status: 'not-started' },
    { id: 'F-3', status: 'in-progress' },
  ];
  const actions = [
    { id: 'a-x', featureId: 'F-9' },
    { id: 'a-3', featureId: 'F-3' },
    { id: 'a-2', featureId: 'F-2' },
  ];

  it('defaults to the top action whose feature is listed', () => {
    const focus = deriveFocus(features, actions, { feature: null, action: null });
    expect(focus.focusFeature?.id).toBe('F-3');
    expect(focus.focusAction?.id).toBe('a-3');
    expect(focus.packetFeatureId).toBe('F-3');
  });

  it('falls back to the default for a feature parameter that names no listed feature', () => {
    expect(deriveFocus(features, actions, { feature: 'F-404', action: null }).focusFeature?.id).toBe('F-3');
    expect(deriveFocus(features, actions, { feature: 'F-2', action: null }).focusAction?.id).toBe('a-2');
  });

  it('an action parameter that names no action asks for no packet', () => {
    const focus = deriveFocus(features, actions, { feature: null, action: 'missing' });
    expect(focus.packetAction).toBeNull();
    expect(focus.packetFeatureId).toBeNull();
  });
});

describe('dashboard graphs', () => {
  it('feature graph: dependencies on unlisted features draw no edge and count no link', async () => {
    const { buildFeatureGraph } = await import('./featureGraph');
    const graph = buildFeatureGraph([
      { id: 'A', name: 'Alpha', dependencies: [] },
      { id: 'B', dependencies: ['A', 'Z'] },
      { id: 'C', dependencies: ['A', 'B'] },
    ]);
    expect(graph.edges).toEqual([
      { source: 'A', target: 'B' },
      { source: 'A', target: 'C' },
      { source: 'B', target: 'C' },
    ]);
    expect(graph.nodes.map((node) => [node.id, node.label, node.linkCount])).toEqual([
      ['A', 'Alpha', 2],
      ['B', 'B', 2],
      ['C', 'C', 2],
    ]);
  });

  it('file graph: names and statuses from the backlog, counts by type, links to listed nodes', async () => {
    const { buildFileGraph } = await import('./featureGraph');
    const graph = buildFileGraph(
      {
        nodes: [
          { id: 'docs/a.md', type: 'file', label: 'a.md' },
          { id: 'F-1', type: 'feature', label: 'old name', status: 'fail' },
          { id: 'F-9', type: 'feature' },
          'junk',
        ],
        edges: [
          { source: 'docs/a.md', target: 'F-1' },
          { source: 'docs/a.md', target: 'missing' },
        ],
      },
      [{ id: 'F-1', name: 'Login', status: 'done' }],
    );
    expect(graph.counts).toEqual({ files: 1, features: 2 });
    expect(graph.nodes.map((node) => [node.id, node.nodeType, node.label, node.status, node.linkCount])).toEqual([
      ['docs/a.md', 'file', 'a.md', '', 2],
      ['F-1', 'feature', 'Login', 'done', 1],
      ['F-9', 'feature', 'F-9', '', 0],
    ]);
    expect(graph.edges).toEqual([{ source: 'docs/a.md', target: 'F-1' }]);
    expect(buildFileGraph(null, []).nodes).toEqual([]);
  });
});
