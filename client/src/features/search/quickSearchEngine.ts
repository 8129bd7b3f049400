// Quick search over a project's texts, kept between keystrokes: the prepared entries and, for the
// texts looked for lately, which documents' normalised content holds them. Typing extends a term,
// and a document that lacks "remo" lacks "remov" too, so each keystroke reads only the documents
// that held what was typed before it.
import {
  buildSearchIndex,
  buildSearchQuery,
  locateMatch,
  rankDocuments,
  searchDocuments,
  type ContentHolds,
  type MatchLocation,
  type PreparedEntry,
  type SearchableFile,
  type SearchIndex,
  type SearchOptions,
  type SearchResult,
} from './quickSearch';

const REMEMBERED_TEXTS = 64;
const NARROWING_TEXTS = 3;

// For one looked-for text, per document in path order: 1 where its content holds the text, 0 where
// not, UNKNOWN until looked at.
const UNKNOWN = 2;

export class QuickSearchEngine<F extends SearchableFile = SearchableFile> {
  private index: SearchIndex<F> = { prepared: [], sorted: [] };
  private positions = new Map<PreparedEntry<F>, number>();
  private byPath = new Map<string, PreparedEntry<F>>();
  private holders = { folded: new Map<string, Uint8Array>(), cased: new Map<string, Uint8Array>() };

  /** Takes a new file list; unchanged entries keep what they prepared before. */
  setFiles(files: readonly F[]): void {
    this.index = buildSearchIndex(files, this.index);
    this.positions = new Map(this.index.sorted.map((prepared, position) => [prepared, position]));
    this.byPath = new Map(this.index.prepared.map((prepared) => [prepared.entry.path, prepared]));
    this.holders.folded.clear();
    this.holders.cased.clear();
  }

  get size(): number {
    return this.index.prepared.length;
  }

  search(text: string, options: SearchOptions): SearchResult<F>[] {
    return searchDocuments(this.index, buildSearchQuery(text, options), this.holds);
  }

  /** The same search in steps; the steps are void once the files change. */
  searchSteps(text: string, options: SearchOptions): Generator<void, SearchResult<F>[]> {
    return rankDocuments(this.index, buildSearchQuery(text, options), this.holds);
  }

  locate(path: string, text: string, options: SearchOptions): MatchLocation | null {
    const prepared = this.byPath.get(path);
    if (!prepared) return null;
    return locateMatch(prepared.entry.content ?? '', buildSearchQuery(text, options), text);
  }

  private readonly holds: ContentHolds = (prepared, text, caseSensitive) => {
    const position = this.positions.get(prepared as PreparedEntry<F>);
    if (position === undefined) return prepared.fields(caseSensitive).content.includes(text);
    const flags = this.holdersOf(text, caseSensitive);
    let flag = flags[position];
    if (flag === UNKNOWN) {
      flag = prepared.fields(caseSensitive).content.includes(text) ? 1 : 0;
      flags[position] = flag;
    }
    return flag === 1;
  };

  // The longest remembered texts inside this one (the last keystrokes' terms, mostly) rule out
  // the documents that lack them.
  private holdersOf(text: string, caseSensitive: boolean): Uint8Array {
    const remembered = caseSensitive ? this.holders.cased : this.holders.folded;
    // Asked once per document and text: a plain look-up (the oldest text is the one forgotten).
    const found = remembered.get(text);
    if (found) return found;
    const flags = new Uint8Array(this.index.sorted.length).fill(UNKNOWN);
    const inside = [...remembered.keys()].filter((other) => text.includes(other));
    inside.sort((a, b) => b.length - a.length);
    for (const other of inside.slice(0, NARROWING_TEXTS)) {
      const otherFlags = remembered.get(other)!;
      for (let position = 0; position < flags.length; position += 1) {
        if (otherFlags[position] === 0) flags[position] = 0;
      }
    }
    remembered.set(text, flags);
    if (remembered.size > REMEMBERED_TEXTS) remembered.delete(remembered.keys().next().value as string);
    return flags;
  }
}
