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
   * Exact mode: the regex without its look-behind, which is checked in code instead. Web views
   * run a pattern with a look-behind in their slow regex interpreter (fifteen times slower over
   * a project's texts); without it the pattern is compiled.
   */
  scan: RegExp;
  /**
   * Exact mode: what the case-insensitive normalised fields must contain wherever the regex can
   * match, so that most documents are passed over without running it; null when nothing can be
   * said.
   */
  contentHint: string | null;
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
    const scan = new RegExp(`${body}(?!${WORD_CHARACTER})`, flags);
    return { exact, caseSensitive, phrase, terms: [phrase], regex, scan, contentHint: exactContentHint(phrase) };
  }
  const phrase = normalizeSearchText(text, caseSensitive);
  if (phrase === '') return null;
  const terms = [...new Set(phrase.split(' '))];
  // Longest first so that a term that contains another wins the alternation; sort is stable.
  const alternatives = [...terms].sort((a, b) => b.length - a.length).map(escapeRegExp);
  const regex = new RegExp(alternatives.join('|'), flags);
  return { exact, caseSensitive, phrase, terms, regex, scan: regex, contentHint: null };
}

// A match of an ASCII phrase is the phrase itself up to case and white space, between characters
// that are no letters or digits; normalising keeps all of that, so the normalised phrase stands in
// the normalised text between such characters too. Beyond ASCII, lower-casing and the regex's
// case folding disagree on some characters (final sigma, for one): no hint then.
function exactContentHint(phrase: string): string | null {
  // eslint-disable-next-line no-control-regex -- the whole ASCII range, controls included
  if (!/^[\u0000-\u007f]*$/.test(phrase)) return null;
  return normalizeSearchText(phrase, false) || null;
}

function isAsciiAlphanumeric(code: number): boolean {
  return (code >= 0x61 && code <= 0x7a) || (code >= 0x30 && code <= 0x39);
}

/** The hint stands in the normalised text with no ASCII letter or digit right before or after it. */
function hasHintWord(text: string, hint: string): boolean {
  for (let at = text.indexOf(hint); at >= 0; at = text.indexOf(hint, at + 1)) {
    if (!isAsciiAlphanumeric(text.charCodeAt(at - 1)) && !isAsciiAlphanumeric(text.charCodeAt(at + hint.length))) {
      return true;
    }
  }
  return false;
}

interface Span {
  start: number;
  length: number;
}

const WORD_BEFORE = { folded: new RegExp(`${WORD_CHARACTER}$`, 'iu'), cased: new RegExp(`${WORD_CHARACTER}$`, 'u') };

// The exact pattern's look-behind: is the code point before the index a letter, a number or "_"?
function followsWordCharacter(text: string, index: number, caseSensitive: boolean): boolean {
  if (index <= 0) return false;
  const code = text.charCodeAt(index - 1);
  if (code < 0x80) return isAsciiAlphanumeric(code) || (code >= 0x41 && code <= 0x5a) || code === 0x5f;
  const low = code >= 0xdc00 && code <= 0xdfff;
  const start = low && index >= 2 ? index - 2 : index - 1;
  return (caseSensitive ? WORD_BEFORE.cased : WORD_BEFORE.folded).test(text.slice(start, index));
}

/** The first match of the query at or after a position, as the query's regex would find it. */
function nextMatch(query: SearchQuery, text: string, from: number): Span | null {
  const { scan } = query;
  for (let position = from; position <= text.length;) {
    scan.lastIndex = position;
    const match = scan.exec(text);
    scan.lastIndex = 0;
    if (!match) return null;
    if (match[0] === '') {
      position = match.index + 1;
      continue;
    }
    if (!query.exact || !followsWordCharacter(text, match.index, query.caseSensitive)) {
      return { start: match.index, length: match[0].length };
    }
    // Not a start after all; a later one may begin inside this match.
    const high = text.charCodeAt(match.index);
    position = match.index + (high >= 0xd800 && high <= 0xdbff ? 2 : 1);
  }
  return null;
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

function countMatches(query: SearchQuery, text: string, limit: number): number {
  let count = 0;
  for (
    let span = nextMatch(query, text, 0);
    span && count < limit;
    span = nextMatch(query, text, span.start + span.length)
  ) {
    count += 1;
  }
  return count;
}

function scoreField(value: string, term: string, equal: number, starts: number, contains: number) {
  if (value === term) return equal;
  if (value.startsWith(term)) return starts;
  return value.includes(term) ? contains : 0;
}

/**
 * Whether an entry's normalised content (case-sensitive or not) holds a text. An index may answer
 * from what it knows; it must agree with the content's own includes.
 */
export type ContentHolds = (prepared: PreparedEntry, text: string, caseSensitive: boolean) => boolean;

const contentIncludes: ContentHolds = (prepared, text, caseSensitive) =>
  prepared.fields(caseSensitive).content.includes(text);

export function scorePrepared(
  prepared: PreparedEntry,
  query: SearchQuery | null,
  holds: ContentHolds = contentIncludes,
): number {
  if (!query) return 1;
  const { entry } = prepared;
  if (query.exact) {
    const hint = query.contentHint;
    const folded = prepared.folded;
    // Where the hint is missing the regex cannot match: most fields are passed over cheaply.
    const mayMatch = (text: string) => hint === null || prepared.hasLongS || hasHintWord(text, hint);
    let score = 0;
    if (mayMatch(folded.title) && nextMatch(query, entry.title, 0)) score += 160;
    if (mayMatch(folded.path) && nextMatch(query, entry.path, 0)) score += 100;
    const contentMayHold = hint === null || prepared.hasLongS || holds(prepared, hint, false);
    if (contentMayHold && mayMatch(folded.content)) {
      const count = countMatches(query, entry.content ?? '', EXACT_CONTENT_COUNT_LIMIT);
      if (count > 0) score += 90 + count;
    }
    return score;
  }
  const fields = prepared.fields(query.caseSensitive);
  let score = 0;
  let allTermsInContent = true;
  for (const term of query.terms) {
    score += scoreField(fields.title, term, 160, 120, 80);
    score += scoreField(fields.path, term, 100, 72, 44);
    if (fields.dir.includes(term)) score += 18;
    if (holds(prepared, term, query.caseSensitive)) score += 28;
    else allTermsInContent = false;
  }
  score += scoreField(fields.path, query.phrase, 220, 120, 60);
  // The phrase is made of the terms: content without one of them cannot hold it.
  if (allTermsInContent && (query.terms.length === 1 || holds(prepared, query.phrase, query.caseSensitive))) {
    score += 90;
  }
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

// A case-insensitive find that reports positions in the text itself: lower-casing first would
// shift them wherever folding changes a character's length ("İ" becomes two code units).
function findLiteral(text: string, needle: string, caseSensitive: boolean): Span | null {
  if (needle === '') return null;
  const match = new RegExp(escapeRegExp(needle), caseSensitive ? 'u' : 'iu').exec(text);
  return match ? { start: match.index, length: match[0].length } : null;
}

function snippetOfCompact(text: string, query: SearchQuery | null): string {
  if (text === '') return NO_PREVIEW_TEXT;
  const plain = () => text.slice(0, clipIndex(text, SNIPPET_PLAIN));
  if (!query) return plain();
  const found =
    (query.exact ? null : findLiteral(text, query.phrase, query.caseSensitive)) ?? nextMatch(query, text, 0);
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
  for (let span = nextMatch(query, snippet, 0); span; span = nextMatch(query, snippet, last)) {
    if (span.start > last) pieces.push({ text: snippet.slice(last, span.start), match: false });
    last = span.start + span.length;
    pieces.push({ text: snippet.slice(span.start, last), match: true });
  }
  if (last < snippet.length) pieces.push({ text: snippet.slice(last), match: false });
  return pieces;
}

export interface MatchLocation {
  query: string;
  occurrence: number;
}

export function locateMatch(content: string, query: SearchQuery | null, rawText: string): MatchLocation | null {
  if (!query || !content) return null;
  let found: Span | null = null;
  if (!query.exact) {
    for (const candidate of [collapseWhiteSpace(rawText), query.phrase]) {
      found = findLiteral(content, candidate, query.caseSensitive);
      if (found) break;
    }
  }
  found ??= nextMatch(query, content, 0);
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

// Made on first use: the page loads this module with its first screen, where making a collator
// took 11-13 ms; the search sorts in its worker.
let collator: Intl.Collator | null = null;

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
    if (old && old.entry.content === file.content && old.entry.name === file.name && old.entry.dir === file.dir) {
      if (old.entry.size === file.size && old.entry.lastModified === file.lastModified) return old;
      return new PreparedEntry(toSearchEntry(file), old);
    }
    return new PreparedEntry(toSearchEntry(file));
  });
  collator ??= new Intl.Collator();
  const { compare } = collator;
  return { prepared, sorted: [...prepared].sort((a, b) => compare(a.entry.path, b.entry.path)) };
}

function withSnippet<F extends SearchableFile>(prepared: PreparedEntry<F>, query: SearchQuery | null): SearchResult<F> {
  return { ...prepared.entry, matchSnippet: snippetOfCompact(prepared.compact(), query) };
}

// Entries scored between two pauses of a ranking that gives way.
const RANK_STEP = 500;

/**
 * The ranking as steps: it pauses after every few hundred entries, so that whoever runs it can
 * stop it for a newer query; its value is the shown results.
 */
export function* rankDocuments<F extends SearchableFile>(
  index: SearchIndex<F>,
  query: SearchQuery | null,
  holds?: ContentHolds,
): Generator<void, SearchResult<F>[]> {
  if (!query) {
    return index.sorted.slice(0, QUICK_SEARCH_LIMIT).map((prepared) => withSnippet(prepared, null));
  }
  // Taken in path order; the stable sort by score then leaves ties in path order.
  const scored: { prepared: PreparedEntry<F>; score: number }[] = [];
  for (let position = 0; position < index.sorted.length; position += 1) {
    if (position % RANK_STEP === RANK_STEP - 1) yield;
    const prepared = index.sorted[position];
    const score = scorePrepared(prepared, query, holds);
    if (score > 0) scored.push({ prepared, score });
  }
  scored.sort((a, b) => b.score - a.score);
  return scored.slice(0, QUICK_SEARCH_LIMIT).map(({ prepared }) => withSnippet(prepared, query));
}

/** The shown results: ranked, cut to the limit, snippets built for those only. */
export function searchDocuments<F extends SearchableFile>(
  index: SearchIndex<F>,
  query: SearchQuery | null,
  holds?: ContentHolds,
): SearchResult<F>[] {
  const steps = rankDocuments(index, query, holds);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}
