// Ranking of a project's Markdown documents by title, path, folder and full text. Everything
// runs on the texts already loaded with the file list.

export const QUICK_SEARCH_LIMIT = 100;
export const NO_PREVIEW_TEXT = 'No content preview available.';

const SNIPPET_BEFORE = 60;
const SNIPPET_AFTER = 100;
const SNIPPET_PLAIN = 160;
const EXACT_CONTENT_COUNT_LIMIT = 20;

/** The fields of a listed document that quick search reads. */
export interface SearchableFile {
  path: string;
  name: string;
  dir: string;
  size?: number;
  lastModified?: string;
  content?: string;
}

export type SearchEntry<F extends SearchableFile = SearchableFile> = F & {
  title: string;
  locationLabel: string;
};

export interface SearchQuery {
  exact: boolean;
  caseSensitive: boolean;
  phrase: string;
  terms: string[];
  regex: RegExp;
  /**
   * Exact mode: what the case-insensitive normalised fields must contain wherever the regex can
   * match, so that most documents are passed over without running it; null when nothing can be
   * said.
   */
  contentHint: ContentHint | null;
}

export interface ContentHint {
  /** The normalised phrase. */
  text: string;
  /** The same, not next to an ASCII letter or digit (the only word characters it can be sure of). */
  word: RegExp;
}

export interface SearchOptions {
  exact: boolean;
  caseSensitive: boolean;
}

export type SearchResult<F extends SearchableFile = SearchableFile> = SearchEntry<F> & {
  matchSnippet: string;
};

export interface SnippetPiece {
  text: string;
  match: boolean;
}

const REGEXP_SPECIALS = /[.*+?^${}()|[\]\\]/g;
const SEARCH_PUNCTUATION = /[`*_#[\](){}<>:;,.!?/\\+=|"-]+/g;
const WHITE_SPACE = /\s+/g;
const WORD_CHARACTER = '[\\p{L}\\p{N}_]';

export function escapeRegExp(text: string): string {
  return text.replace(REGEXP_SPECIALS, '\\$&');
}

export function collapseWhiteSpace(text: string): string {
  return text.replace(WHITE_SPACE, ' ').trim();
}

export function normalizeSearchText(text: string, caseSensitive: boolean): string {
  const folded = caseSensitive ? text : text.toLowerCase();
  return collapseWhiteSpace(folded.replace(SEARCH_PUNCTUATION, ' '));
}

export function toSearchEntry<F extends SearchableFile>(file: F): SearchEntry<F> {
  return {
    ...file,
    title: file.name.replace(/\.md$/i, ''),
    locationLabel: file.dir === '.' ? 'Project root' : file.dir,
  };
}

export function buildSearchQuery(text: string, options: SearchOptions): SearchQuery | null {
  const { exact, caseSensitive } = options;
  const flags = caseSensitive ? 'gu' : 'giu';
  if (exact) {
    const phrase = collapseWhiteSpace(text);
    if (phrase === '') return null;
    const body = escapeRegExp(phrase).replace(/ /g, '\\s+');
    const regex = new RegExp(`(?<!${WORD_CHARACTER})${body}(?!${WORD_CHARACTER})`, flags);
    return { exact, caseSensitive, phrase, terms: [phrase], regex, contentHint: exactContentHint(phrase) };
  }
  const phrase = normalizeSearchText(text, caseSensitive);
  if (phrase === '') return null;
  const terms = [...new Set(phrase.split(' '))];
  // Longest first so that a term that contains another wins the alternation; sort is stable.
  const alternatives = [...terms].sort((a, b) => b.length - a.length).map(escapeRegExp);
  const regex = new RegExp(alternatives.join('|'), flags);
  return { exact, caseSensitive, phrase, terms, regex, contentHint: null };
}

// A match of an ASCII phrase is the phrase itself up to case and white space, between characters
// that are no letters or digits; normalising keeps all of that, so the normalised phrase stands in
// the normalised text between such characters too. Beyond ASCII, lower-casing and the regex's
// case folding disagree on some characters (final sigma, for one): no hint then.
function exactContentHint(phrase: string): ContentHint | null {
  if (!/^[\u0000-\u007f]*$/.test(phrase)) return null;
  const text = normalizeSearchText(phrase, false);
  if (text === '') return null;
  return { text, word: new RegExp(`(?<![a-z0-9])${escapeRegExp(text)}(?![a-z0-9])`) };
}

/** Normalised forms of one entry's fields, for one case rule. */
interface NormalisedFields {
  title: string;
  path: string;
  dir: string;
  content: string;
}

/**
 * One entry with its normalised texts. The case-insensitive forms are made when the entry is
 * prepared, the case-sensitive ones on first use; the compact content only for shown snippets.
 */
export class PreparedEntry<F extends SearchableFile = SearchableFile> {
  readonly entry: SearchEntry<F>;
  readonly folded: NormalisedFields;
  /** The long s folds to "s" in the regex but does not lower-case to it: no hint applies. */
  readonly hasLongS: boolean;
  private casedFields: NormalisedFields | null;
  private compactContent: string | null = null;

  constructor(entry: SearchEntry<F>, shared?: PreparedEntry<F>) {
    this.entry = entry;
    if (shared) {
      this.folded = shared.folded;
      this.hasLongS = shared.hasLongS;
      this.casedFields = shared.casedFields;
      this.compactContent = shared.compactContent;
      return;
    }
    // Lower-casing never makes or removes the punctuation and spaces that normalising replaces,
    // so folding the case-sensitive form gives the case-insensitive one. The case-sensitive form
    // is rarely needed and is made again on first use rather than kept.
    const cased = normaliseFields(entry, true);
    this.folded = {
      title: cased.title.toLowerCase(),
      path: cased.path.toLowerCase(),
      dir: cased.dir.toLowerCase(),
      content: cased.content.toLowerCase(),
    };
    this.hasLongS = [entry.title, entry.path, entry.content ?? ''].some((text) => text.includes('\u017f'));
    this.casedFields = null;
  }

  fields(caseSensitive: boolean): NormalisedFields {
    if (!caseSensitive) return this.folded;
    this.casedFields ??= normaliseFields(this.entry, true);
    return this.casedFields;
  }

  compact(): string {
    this.compactContent ??= collapseWhiteSpace(this.entry.content ?? '');
    return this.compactContent;
  }
}

function normaliseFields(entry: SearchEntry, caseSensitive: boolean): NormalisedFields {
  return {
    title: normalizeSearchText(entry.title, caseSensitive),
    path: normalizeSearchText(entry.path, caseSensitive),
    dir: normalizeSearchText(entry.dir, caseSensitive),
    content: normalizeSearchText(entry.content ?? '', caseSensitive),
  };
}

function countMatches(regex: RegExp, text: string, limit: number): number {
  regex.lastIndex = 0;
  let count = 0;
  while (count < limit) {
    const match = regex.exec(text);
    if (!match) break;
    if (match[0] === '') regex.lastIndex += 1;
    count += 1;
  }
  regex.lastIndex = 0;
  return count;
}

function testRegex(regex: RegExp, text: string): boolean {
  regex.lastIndex = 0;
  const found = regex.test(text);
  regex.lastIndex = 0;
  return found;
}

function scoreField(value: string, term: string, equal: number, starts: number, contains: number) {
  if (value === term) return equal;
  if (value.startsWith(term)) return starts;
  return value.includes(term) ? contains : 0;
}

export function scorePrepared(prepared: PreparedEntry, query: SearchQuery | null): number {
  if (!query) return 1;
  const { entry } = prepared;
  if (query.exact) {
    const hint = query.contentHint;
    const folded = prepared.folded;
    // Where the hint is missing the regex cannot match: most fields are passed over cheaply.
    const mayMatch = (text: string) =>
      hint === null || prepared.hasLongS || (text.includes(hint.text) && hint.word.test(text));
    let score = 0;
    if (mayMatch(folded.title) && testRegex(query.regex, entry.title)) score += 160;
    if (mayMatch(folded.path) && testRegex(query.regex, entry.path)) score += 100;
    if (mayMatch(folded.content)) {
      const count = countMatches(query.regex, entry.content ?? '', EXACT_CONTENT_COUNT_LIMIT);
      if (count > 0) score += 90 + count;
    }
    return score;
  }
  const fields = prepared.fields(query.caseSensitive);
  // Every term is a word of the phrase: content that holds the phrase holds them all.
  const phraseInContent = fields.content.includes(query.phrase);
  let score = phraseInContent ? 90 : 0;
  for (const term of query.terms) {
    score += scoreField(fields.title, term, 160, 120, 80);
    score += scoreField(fields.path, term, 100, 72, 44);
    if (fields.dir.includes(term)) score += 18;
    if (phraseInContent || fields.content.includes(term)) score += 28;
  }
  score += scoreField(fields.path, query.phrase, 220, 120, 60);
  return score;
}

export function scoreDocument(entry: SearchEntry, query: SearchQuery | null): number {
  if (!query) return 1;
  return scorePrepared(new PreparedEntry(entry), query);
}

// An index must not fall inside a surrogate pair, or the snippet would show a broken character.
function clipIndex(text: string, index: number): number {
  if (index <= 0) return 0;
  if (index >= text.length) return text.length;
  const code = text.charCodeAt(index);
  return code >= 0xdc00 && code <= 0xdfff ? index - 1 : index;
}

function firstMatch(regex: RegExp, text: string): { start: number; length: number } | null {
  regex.lastIndex = 0;
  const match = regex.exec(text);
  regex.lastIndex = 0;
  return match && match[0] !== '' ? { start: match.index, length: match[0].length } : null;
}

// A case-insensitive find that reports positions in the text itself: lower-casing first would
// shift them wherever folding changes a character's length ("İ" becomes two code units).
function findLiteral(text: string, needle: string, caseSensitive: boolean) {
  if (needle === '') return null;
  return firstMatch(new RegExp(escapeRegExp(needle), caseSensitive ? 'u' : 'iu'), text);
}

function snippetOfCompact(text: string, query: SearchQuery | null): string {
  if (text === '') return NO_PREVIEW_TEXT;
  const plain = () => text.slice(0, clipIndex(text, SNIPPET_PLAIN));
  if (!query) return plain();
  const found =
    (query.exact ? null : findLiteral(text, query.phrase, query.caseSensitive)) ??
    firstMatch(query.regex, text);
  if (!found) return plain();
  const from = clipIndex(text, found.start - SNIPPET_BEFORE);
  const to = clipIndex(text, found.start + found.length + SNIPPET_AFTER);
  return `${from > 0 ? '...' : ''}${text.slice(from, to)}${to < text.length ? '...' : ''}`;
}

export function searchSnippet(content: string, query: SearchQuery | null): string {
  return snippetOfCompact(collapseWhiteSpace(content ?? ''), query);
}

/** The snippet cut into plain and matching pieces, for showing the matches marked. */
export function splitSnippet(snippet: string, query: SearchQuery | null): SnippetPiece[] {
  if (!query) return [{ text: snippet, match: false }];
  const pieces: SnippetPiece[] = [];
  let last = 0;
  for (const match of snippet.matchAll(query.regex)) {
    if (match[0] === '') continue;
    if (match.index > last) pieces.push({ text: snippet.slice(last, match.index), match: false });
    pieces.push({ text: match[0], match: true });
    last = match.index + match[0].length;
  }
  if (last < snippet.length) pieces.push({ text: snippet.slice(last), match: false });
  return pieces;
}

export interface MatchLocation {
  query: string;
  occurrence: number;
}

export function locateMatch(
  content: string,
  query: SearchQuery | null,
  rawText: string,
): MatchLocation | null {
  if (!query || !content) return null;
  let found: { start: number; length: number } | null = null;
  if (!query.exact) {
    for (const candidate of [collapseWhiteSpace(rawText), query.phrase]) {
      found = findLiteral(content, candidate, query.caseSensitive);
      if (found) break;
    }
  }
  found ??= firstMatch(query.regex, content);
  if (!found) return null;
  const matched = content.slice(found.start, found.start + found.length);
  // Marks in the rendered text are found case-insensitively, so the occurrences are counted so.
  let occurrence = 0;
  for (const match of content.matchAll(new RegExp(escapeRegExp(matched), 'giu'))) {
    if (match.index >= found.start) break;
    occurrence += 1;
  }
  return { query: matched.replace(WHITE_SPACE, ' '), occurrence };
}

const collator = new Intl.Collator();

function byPath(a: { path: string }, b: { path: string }): number {
  return collator.compare(a.path, b.path);
}

/** The prepared entries of one file list, normalised once. */
export interface SearchIndex<F extends SearchableFile = SearchableFile> {
  prepared: PreparedEntry<F>[];
  /** All entries in path order, for the list without a query. */
  sorted: PreparedEntry<F>[];
}

/**
 * Prepares a file list. Entries whose texts did not change since the previous index are taken
 * over as they are, so a refreshed list after one saved file normalises only that file.
 */
export function buildSearchIndex<F extends SearchableFile>(
  files: readonly F[],
  previous?: SearchIndex<F> | null,
): SearchIndex<F> {
  const reusable = new Map<string, PreparedEntry<F>>();
  for (const old of previous?.prepared ?? []) reusable.set(old.entry.path, old);
  const prepared = files.map((file) => {
    const old = reusable.get(file.path);
    if (
      old &&
      old.entry.content === file.content &&
      old.entry.name === file.name &&
      old.entry.dir === file.dir
    ) {
      if (old.entry.size === file.size && old.entry.lastModified === file.lastModified) return old;
      return new PreparedEntry(toSearchEntry(file), old);
    }
    return new PreparedEntry(toSearchEntry(file));
  });
  return { prepared, sorted: [...prepared].sort((a, b) => byPath(a.entry, b.entry)) };
}

function withSnippet<F extends SearchableFile>(
  prepared: PreparedEntry<F>,
  query: SearchQuery | null,
): SearchResult<F> {
  return { ...prepared.entry, matchSnippet: snippetOfCompact(prepared.compact(), query) };
}

/** The shown results: ranked, cut to the limit, snippets built for those only. */
export function searchDocuments<F extends SearchableFile>(
  index: SearchIndex<F>,
  query: SearchQuery | null,
): SearchResult<F>[] {
  if (!query) {
    return index.sorted.slice(0, QUICK_SEARCH_LIMIT).map((prepared) => withSnippet(prepared, null));
  }
  // Taken in path order; the stable sort by score then leaves ties in path order.
  const scored: { prepared: PreparedEntry<F>; score: number }[] = [];
  for (const prepared of index.sorted) {
    const score = scorePrepared(prepared, query);
    if (score > 0) scored.push({ prepared, score });
  }
  scored.sort((a, b) => b.score - a.score);
  return scored.slice(0, QUICK_SEARCH_LIMIT).map(({ prepared }) => withSnippet(prepared, query));
}
