// The quick-search case table: a small project and what searching it must give, results,
// snippets and located matches. It is shared with the backend's search, whose tests run the same
// file, so that the two implementations cannot drift apart.
import type { MatchLocation, SearchOptions } from './quickSearch';
import { markdownEntry } from '../../test/markdownEntries';
import table from '../../../../tests/data/quick_search/cases.json';

export interface SearchCase {
  text: string;
  options: SearchOptions;
  /** The results in order, each with its snippet and where the query matched in it. */
  results: { path: string; matchSnippet: string; location: MatchLocation | null }[];
}

export const CASE_FILES = table.files.map(({ path, content }) => markdownEntry(path, content));

export const SEARCH_CASES: SearchCase[] = table.searches.map(({ text, exact, caseSensitive, results }) => ({
  text,
  options: { exact, caseSensitive },
  results,
}));

/** Texts typed a key at a time: each prefix must give what a fresh search gives. */
export const TYPED_TEXTS: { text: string; options: SearchOptions }[] = table.typed.map(
  ({ text, exact, caseSensitive }) => ({
    text,
    options: { exact, caseSensitive },
  }),
);
