import {
  DOCS_HISTORY_STORAGE_KEY,
  EMPTY_DOCS_HISTORY,
  historyMove,
  neighbourPaths,
  parseDocsHistory,
  readDocsHistory,
  recordVisit,
  writeDocsHistory,
  type DocsHistory,
  type DocsHistoryEntry,
} from './docsHistory';

const visit = (key: string, path: string, idx: number | null = null, projectId = 'p'): DocsHistoryEntry => ({
  key,
  idx,
  path,
  projectId,
});

function replay(visits: DocsHistoryEntry[], start: DocsHistory = EMPTY_DOCS_HISTORY): DocsHistory {
  return visits.reduce(recordVisit, start);
}

const paths = (history: DocsHistory) => history.entries.map((entry) => entry.path);

describe('recordVisit', () => {
  test.each<[string, DocsHistoryEntry[], string[], number]>([
    ['appends new documents', [visit('1', 'a.md', 1), visit('2', 'b.md', 2)], ['a.md', 'b.md'], 1],
    [
      'a known key only moves the cursor',
      [visit('1', 'a.md', 1), visit('2', 'b.md', 2), visit('1', 'a.md', 1)],
      ['a.md', 'b.md'],
      0,
    ],
    ['the same document twice keeps one (newer) entry', [visit('1', 'a.md', 1), visit('2', 'a.md', 2)], ['a.md'], 0],
    [
      'a visit after going back drops the forward entries',
      [
        visit('1', 'a.md', 1),
        visit('2', 'b.md', 2),
        visit('3', 'c.md', 3),
        visit('1', 'a.md', 1),
        visit('4', 'd.md', 2),
      ],
      ['a.md', 'd.md'],
      1,
    ],
    [
      'without positions the forward entries go by the cursor',
      [visit('1', 'a.md'), visit('2', 'b.md'), visit('1', 'a.md'), visit('3', 'c.md')],
      ['a.md', 'c.md'],
      1,
    ],
    [
      'entries at or beyond a new position go (the web view dropped them)',
      [visit('1', 'a.md', 4), visit('2', 'b.md', 5), visit('3', 'c.md', 5)],
      ['a.md', 'c.md'],
      1,
    ],
    ['another project starts afresh', [visit('1', 'a.md', 1), visit('2', 'b.md', 2, 'q')], ['b.md'], 0],
  ])('%s', (_, visits, expected, cursor) => {
    const history = replay(visits);
    expect(paths(history)).toEqual(expected);
    expect(history.cursor).toBe(cursor);
  });

  test('keeps the last 200 visits and Back still works through them', () => {
    let history = replay(Array.from({ length: 205 }, (_, n) => visit(`k${n}`, `doc-${n}.md`, n)));
    expect(history.entries).toHaveLength(200);
    expect(history.entries[0].path).toBe('doc-5.md');
    expect(historyMove(history, -1)).toEqual({ target: history.entries[198], step: -1 });
    history = recordVisit(history, history.entries[0]);
    expect(historyMove(history, -1)).toBeNull();
  });
});

describe('recordVisit across projects', () => {
  // Three projects whose top folders each hold a README.md: a switch that finds the same path in
  // the next project keeps the router location (and its key); one that goes through the document
  // list replaces it.
  const [a, b, c] = ['A', 'B', 'C'];
  test.each<[string, DocsHistoryEntry[], { previousPath: string; nextPath: string }]>([
    [
      'switch, open, Back, switch again (same key throughout)',
      [
        visit('k1', 'README.md', 0, a),
        visit('k1', 'README.md', 0, b),
        visit('k2', 'guide/intro.md', 1, b),
        visit('k1', 'README.md', 0, b),
        visit('k1', 'README.md', 0, c),
      ],
      { previousPath: '', nextPath: '' },
    ],
    [
      'the same with two projects',
      [
        visit('k1', 'README.md', 0, a),
        visit('k2', 'guide/intro.md', 1, a),
        visit('k1', 'README.md', 0, a),
        visit('k1', 'README.md', 0, b),
      ],
      { previousPath: '', nextPath: '' },
    ],
    [
      'a switch back to the first project',
      [
        visit('k1', 'README.md', 0, a),
        visit('k1', 'README.md', 0, b),
        visit('k2', 'guide/intro.md', 1, b),
        visit('k1', 'README.md', 0, b),
        visit('k1', 'README.md', 0, c),
        visit('k1', 'README.md', 0, a),
      ],
      { previousPath: '', nextPath: '' },
    ],
    [
      'a switch that replaces the location',
      [
        visit('k1', 'README.md', 0, a),
        visit('k2', 'guide/intro.md', 1, a),
        visit('k1', 'README.md', 0, a),
        visit('k3', 'README.md', 0, b),
      ],
      { previousPath: '', nextPath: '' },
    ],
    [
      'documents opened after a switch have their own Back',
      [visit('k1', 'README.md', 0, a), visit('k2', 'a.md', 1, a), visit('k2', 'a.md', 1, b), visit('k3', 'b.md', 2, b)],
      { previousPath: 'a.md', nextPath: '' },
    ],
  ])('%s', (_, visits, neighbours) => {
    let history = EMPTY_DOCS_HISTORY;
    for (const step of visits) {
      history = recordVisit(history, step);
      // After every step the list holds only the current project's documents.
      expect(history.entries.every((entry) => entry.projectId === step.projectId)).toBe(true);
    }
    expect(neighbourPaths(history)).toEqual(neighbours);
  });
});

describe('historyMove', () => {
  const history = replay([visit('1', 'a.md', 1), visit('2', 'b.md', 3), visit('3', 'c.md')]);

  test.each<[string, DocsHistory, -1 | 1, number | null]>([
    ['back from an entry without a position is one step', history, -1, -1],
    ['back between known positions spans them', { ...history, cursor: 1 }, -1, -2],
    ['forward between known positions spans them', { ...history, cursor: 0 }, 1, 2],
    ['nothing before the first entry', { ...history, cursor: 0 }, -1, null],
    ['nothing after the last entry', history, 1, null],
    ['nothing in an empty history', EMPTY_DOCS_HISTORY, -1, null],
  ])('%s', (_, state, direction, step) => {
    expect(historyMove(state, direction)?.step ?? null).toBe(step);
  });

  test('neighbourPaths names the documents around the cursor', () => {
    expect(neighbourPaths({ ...history, cursor: 1 })).toEqual({ previousPath: 'a.md', nextPath: 'c.md' });
    expect(neighbourPaths(EMPTY_DOCS_HISTORY)).toEqual({ previousPath: '', nextPath: '' });
  });
});

describe('stored history', () => {
  test.each([
    [null],
    ['not json'],
    ['{"entries":{},"cursor":0}'],
    ['{"entries":[],"cursor":0.5}'],
    ['{"entries":[{"key":1}],"cursor":0}'],
    ['{"entries":[],"cursor":3}'],
  ])('%j reads as the empty history', (text) => {
    expect(parseDocsHistory(text)).toEqual(EMPTY_DOCS_HISTORY);
  });

  test('is written to and read from session storage', () => {
    const history = replay([visit('1', 'a.md', 1)]);
    writeDocsHistory(history);
    expect(JSON.parse(window.sessionStorage.getItem(DOCS_HISTORY_STORAGE_KEY)!)).toEqual(history);
    expect(readDocsHistory()).toEqual(history);
  });
});
