#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "documents/markdown_listing.h"
#include "quick_search/search_query.h"
#include "quick_search/word_index.h"
#include "util/json.h"

namespace vorlin::quick_search {

inline constexpr std::size_t QUICK_SEARCH_LIMIT = 100;
inline constexpr const char* NO_PREVIEW_TEXT = "No content preview available.";

// One field set after normalising.
struct NormalisedFields {
  std::string title;
  std::string path;
  std::string dir;
  std::string content;  // left empty in the case-sensitive set: the text itself serves
};

// A document with what searching it needs, prepared once.
struct IndexedDocument {
  documents::MarkdownFileEntry entry;  // without content
  // The name without its ".md", read off the entry rather than held twice.
  std::string_view title() const;
  // The text as read, where the index holds it; else it is read again when needed.
  std::optional<std::string> text;
  // Lower-cased; the case-sensitive names are normalised again for the documents a search scores
  // rather than held for every one (about 4 MB in a large project).
  NormalisedFields folded;
  // The long s folds to "s" in a pattern but does not lower-case to it: no hint applies.
  bool has_long_s = false;
  bool ascii = false;  // the text as read
};

// Prepares a listed document from its content; the text is kept unless `keep_text` is false.
IndexedDocument index_document(documents::MarkdownFileEntry entry, bool keep_text = true);

// Reads a listed document's text again, or none when it cannot be read any more.
using TextReader = std::function<std::optional<std::string>(const documents::MarkdownFileEntry&)>;

struct SearchHit {
  const IndexedDocument* document = nullptr;
  std::string match_snippet;
};

// {path, name, dir, size, lastModified, title, locationLabel, matchSnippet}.
OrderedJson to_json(const SearchHit& hit);

struct MatchLocation {
  std::string query;
  std::size_t occurrence = 0;
  bool operator==(const MatchLocation&) const = default;
};

std::string search_snippet(std::string_view content, const SearchQuery* query);
std::optional<MatchLocation> locate_match(std::string_view content, const SearchQuery* query,
                                          std::string_view raw_text);

// Which documents' normalised content holds a text, per position: unknown, no or yes.
using Holders = std::vector<std::uint8_t>;

// The documents of one project in path order, and what the last searches learnt about them:
// typing extends a term, and a document that lacks "remo" lacks "remov" too, so each keystroke
// reads only the documents that held what was typed before it. The project's words say at once
// which documents hold a term, and rule out most of those a phrase needs reading.
class SearchIndex {
 public:
  SearchIndex() = default;
  // `read` serves the texts the documents do not hold.
  explicit SearchIndex(std::vector<IndexedDocument> documents, TextReader read = {});

  std::size_t size() const { return documents_.size(); }
  const std::vector<IndexedDocument>& documents() const { return documents_; }
  const IndexedDocument* find(std::string_view path) const;
  // The document's text, held or read again; empty when it cannot be had.
  std::string text_of(const IndexedDocument& document) const;

  // Empties the index, handing its documents over.
  std::vector<IndexedDocument> take_documents();

  // Adds or replaces one document, or removes the one at the path.
  void put(IndexedDocument document);
  void remove(std::string_view path);

  // The shown results, ranked on `threads` threads, snippets only for those; none when `stop`
  // was asked before they were all found.
  std::optional<std::vector<SearchHit>> search(const std::optional<SearchQuery>& query,
                                               std::size_t threads, std::stop_token stop);
  std::vector<SearchHit> search(const std::optional<SearchQuery>& query, std::size_t threads);
  std::vector<SearchHit> search(std::string_view text, SearchOptions options, std::size_t threads);

  std::optional<MatchLocation> locate(std::string_view path, std::string_view text,
                                      SearchOptions options) const;

  // Drops what earlier searches learnt (for measuring a first keystroke again, or when the
  // documents change).
  void forget_holders();

 private:
  Holders* holders_of(const std::string& text, bool case_sensitive);
  void narrow_by_words(std::string_view text, bool case_sensitive, Holders& flags) const;
  void trim_holders();
  void index_words();
  void place_slots();
  void gather_names();
  void settle();
  std::vector<std::uint8_t> named(std::string_view text, bool case_sensitive) const;

  std::vector<IndexedDocument> documents_;  // path order
  WordIndex words_;
  std::vector<std::uint32_t> slots_;      // by position: the document's slot in words_
  std::vector<std::uint32_t> positions_;  // by slot: its document's position, or none
  // Every document's folded title, path and folder, each followed by a line break, in one text.
  std::string names_;
  std::vector<std::uint32_t> name_starts_;  // by position
  bool settled_ = true;                     // the two above follow the documents
  TextReader read_;
  struct Remembered {
    std::map<std::string, Holders, std::less<>> texts;
    std::deque<std::string> order;
  };
  Remembered folded_holders_;
  Remembered cased_holders_;
  // The texts of the documents shown last, white space collapsed, by position: typing shows
  // many of them again, and reading and collapsing a text costs more than its snippet.
  std::unordered_map<std::size_t, std::string> shown_texts_;
};

// Orders paths as the web UI's default collator does.
bool path_before(std::string_view a, std::string_view b);

}  // namespace vorlin::quick_search
