// The quick-search case table: a small project and what searching it must give. Every
// implementation of the search runs it (the scan over the list, the worker's indexed engine).
import type { SearchOptions } from './quickSearch';
import { markdownEntry } from '../test/markdownEntries';

export const CASE_FILES = [
  markdownEntry('README.md', 'Welcome. Foo is explained later: foo here. See the setup guide.'),
  markdownEntry('docs/api-guide.md', 'The API guide lists every call of the api.'),
  markdownEntry('docs/setup.md', 'Run the installer, then set\nup the tool. (setup) setups setup_x setup.'),
  markdownEntry('docs/usage.md', 'Usage notes: render the graph; graph caching; the render cache.'),
  markdownEntry('guide/Ünïcode.md', 'Straße, İstanbul, ΣΊΣΥΦΟΣ and ſetup with 𝒳 letters.'),
  markdownEntry('guide/empty.md', ''),
  markdownEntry('b.md', 'render render graph'),
  markdownEntry('B/x.md', 'Graph cache, render.'),
];

const normal = { exact: false, caseSensitive: false };
const exact = { exact: true, caseSensitive: false };
const cased = { exact: false, caseSensitive: true };

export interface SearchCase {
  text: string;
  options: SearchOptions;
  /** The result paths in order, with their scores where the case is about scoring. */
  paths: string[];
}

export const SEARCH_CASES: SearchCase[] = [
  // The folder guide scores for the term guide; the empty document too.
  { text: 'api guide', options: normal, paths: ['docs/api-guide.md', 'guide/empty.md', 'guide/Ünïcode.md', 'README.md'] },
  { text: 'foo', options: cased, paths: ['README.md'] },
  { text: 'Foo', options: cased, paths: ['README.md'] },
  // The long s folds to s in the pattern.
  { text: 'setup', options: exact, paths: ['docs/setup.md', 'guide/Ünïcode.md', 'README.md'] },
  { text: 'set up', options: exact, paths: ['docs/setup.md'] },
  { text: 'setups', options: exact, paths: ['docs/setup.md'] },
  { text: 'render graph', options: normal, paths: ['b.md', 'B/x.md', 'docs/usage.md'] },
  { text: 'render cache', options: exact, paths: ['docs/usage.md'] },
  { text: 'straße', options: normal, paths: ['guide/Ünïcode.md'] },
  // Lower-casing gives the final sigma at the end of the word.
  { text: 'σίσυφος', options: normal, paths: ['guide/Ünïcode.md'] },
  { text: 'zebra', options: normal, paths: [] },
  { text: '#!?', options: normal, paths: ['b.md', 'B/x.md', 'docs/api-guide.md', 'docs/setup.md', 'docs/usage.md', 'guide/empty.md', 'guide/Ünïcode.md', 'README.md'] },
];

/** Texts typed a key at a time: each prefix must give what a fresh search gives. */
export const TYPED_TEXTS: { text: string; options: SearchOptions }[] = [
  { text: 'render graph cache', options: normal },
  { text: 'Render Graph', options: cased },
  { text: 'set up the', options: exact },
  { text: 'setupx', options: normal },
  { text: 'İstanbul ſetup', options: normal },
];
