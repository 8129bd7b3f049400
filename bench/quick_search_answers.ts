// The web UI's answers for the same searches as vorlin_bench_quick_search_backend --answers, one
// JSON line each, for comparing the two implementations on a corpus.
//
//   vite-node bench/quick_search_answers.ts CORPUS_DIR
import {
  buildSearchIndex,
  buildSearchQuery,
  locateMatch,
  searchDocuments,
} from '../client/src/features/search/quickSearch';
import { listDocuments } from './lib/corpus_documents';

const CASES = [
  { text: 'render graph cache', exact: false, caseSensitive: false },
  { text: 'Render graph', exact: false, caseSensitive: true },
  { text: 'watch folder', exact: true, caseSensitive: false },
  { text: 'zqxv', exact: false, caseSensitive: false },
  { text: 'remove computer', exact: false, caseSensitive: false },
  { text: 'Get-ADComputer', exact: true, caseSensitive: false },
  { text: 'Get-Process -Name', exact: true, caseSensitive: true },
  { text: 'straße İstanbul σίσυφος', exact: false, caseSensitive: false },
];

const index = buildSearchIndex(listDocuments(process.argv[2]));
const out: string[] = [];
for (const { text, exact, caseSensitive } of CASES) {
  for (const prefix of Array.from(text, (_, i) => [...text].slice(0, i + 1).join('')).slice(0, [...text].length)) {
    const query = buildSearchQuery(prefix, { exact, caseSensitive });
    const hits = searchDocuments(index, query);
    const line: Record<string, unknown> = {
      text: prefix,
      exact,
      caseSensitive,
      results: hits.map(({ path, matchSnippet }) => ({ path, matchSnippet })),
    };
    if (hits.length > 0) line.location = locateMatch(hits[0].content ?? '', query, prefix);
    out.push(JSON.stringify(line));
  }
}
process.stdout.write(out.join('\n') + '\n');
