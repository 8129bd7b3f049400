#include "quick_search/search_index.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "quick_search/search_text.h"
#include "util/parallel.h"

namespace vorlin::quick_search {
namespace {

constexpr std::ptrdiff_t SNIPPET_BEFORE = 60;
constexpr std::ptrdiff_t SNIPPET_AFTER = 100;
constexpr std::ptrdiff_t SNIPPET_PLAIN = 160;
constexpr std::size_t EXACT_CONTENT_COUNT_LIMIT = 20;
constexpr std::size_t REMEMBERED_TEXTS = 64;
constexpr std::size_t NARROWING_TEXTS = 3;
constexpr std::size_t RANK_CHUNK = 256;
// A text whose words hold more documents than this many per document is looked for in the
// contents instead: most of them hold it early on.
constexpr std::size_t WORD_HOLDERS_PER_DOCUMENT = 4;
constexpr std::uint32_t NO_POSITION = UINT32_MAX;
// Where the words decided what the contents hold, ranking is quick, and helper threads would
// cost more than they save, waiting to be scheduled on a busy machine most of all.
constexpr std::size_t CONTENTS_PER_THREAD = 2048;
constexpr std::size_t TEXTS_PER_THREAD = 16;

constexpr std::uint8_t kNo = 0;
constexpr std::uint8_t kYes = 1;
constexpr std::uint8_t kUnknown = 2;

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};

UCollator& root_collator() {
  thread_local std::unique_ptr<UCollator, CollatorCloser> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CollatorCloser> opened(ucol_open("", &status));
    if (U_FAILURE(status)) throw std::runtime_error("Cannot open the collator");
    // As the script's collator compares: canonically equivalent texts are equal.
    ucol_setAttribute(opened.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    return opened;
  }();
  return *collator;
}

// Titles, paths and folders are short, and every document's are looked at per keystroke: a
// plain find costs less there than memmem's preparation.
constexpr std::size_t SHORT_TEXT = 256;

bool contains(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  if (haystack.size() < SHORT_TEXT) return haystack.find(needle) != std::string_view::npos;
  return ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

std::uint32_t score_field(std::string_view value, std::string_view term, std::uint32_t equal,
                          std::uint32_t starts, std::uint32_t within) {
  if (value == term) return equal;
  if (value.starts_with(term)) return starts;
  return contains(value, term) ? within : 0;
}

bool is_ascii_alphanumeric(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The hint stands in the normalised text with no ASCII letter or digit right before or after it.
bool has_hint_word(std::string_view text, std::string_view hint) {
  for (std::size_t at = text.find(hint); at != std::string_view::npos;
       at = text.find(hint, at + 1)) {
    const bool before = at > 0 && is_ascii_alphanumeric(static_cast<unsigned char>(text[at - 1]));
    const std::size_t end = at + hint.size();
    const bool after =
        end < text.size() && is_ascii_alphanumeric(static_cast<unsigned char>(text[end]));
    if (!before && !after) return true;
  }
  return false;
}

constexpr std::string_view kCapitalSigma = "\u03a3";

// A holder lookup that remembers what it found.
struct Holds {
  const SearchIndex* index = nullptr;
  Holders* flags = nullptr;
  bool case_sensitive = false;
  std::string_view text;
  // Case-sensitively: the text lower-cased, which the folded content holds wherever the cased
  // one holds the text (lower-casing goes character by character but for the capital sigma).
  std::optional<std::string> lowered;

  bool operator()(const IndexedDocument& document, std::size_t position) const {
    std::uint8_t& flag = (*flags)[position];
    if (flag == kUnknown) flag = content_holds(document) ? kYes : kNo;
    return flag == kYes;
  }

  // Whether the document's normalised content, folded or not, holds the text. Case-sensitively
  // the text itself serves for a text without spaces: normalising keeps every other character.
  bool content_holds(const IndexedDocument& document) const {
    const auto folded_holds = [&](std::string_view needle) {
      return contains(document.folded.content, needle);
    };
    if (!case_sensitive) return folded_holds(text);
    if (lowered && !folded_holds(*lowered)) return false;
    const auto content = index->text_of(document);
    if (text.find(' ') == std::string_view::npos) return contains(content, text);
    return contains(normalize_cased(content), text);
  }
};

struct QueryHolds {
  std::vector<Holds> terms;  // the terms', in order
  Holds phrase;              // normal mode: the phrase; exact mode: the hint, if any
  // Normal mode, by term and position: whether the title, path or folder may hold the term;
  // empty when any may.
  std::vector<std::vector<std::uint8_t>> named;
};

// Normal mode: the documents whose contents ranking may have to read, the phrase's only where
// every term is held.
std::size_t contents_to_read(const QueryHolds& holds) {
  if (holds.terms.empty()) return 0;
  const std::size_t count = holds.terms.front().flags->size();
  std::size_t unknown = 0;
  for (std::size_t i = 0; i < count; ++i) {
    bool all_held = true;
    bool any_unknown = false;
    for (const auto& term : holds.terms) {
      const auto flag = (*term.flags)[i];
      any_unknown |= flag == kUnknown;
      all_held &= flag == kYes;
    }
    if (any_unknown ||
        (all_held && holds.terms.size() > 1 && (*holds.phrase.flags)[i] == kUnknown)) {
      ++unknown;
    }
  }
  return unknown;
}

std::uint32_t score_exact(const SearchIndex& index, const IndexedDocument& document,
                          std::size_t position, const SearchQuery& query, const QueryHolds& holds) {
  const auto& hint = query.content_hint;
  const auto& folded = document.folded;
  const auto may_match = [&](std::string_view text) {
    return !hint || document.has_long_s || has_hint_word(text, *hint);
  };
  std::uint32_t score = 0;
  if (may_match(folded.title) && next_match(query, document.title(), 0)) score += 160;
  if (may_match(folded.path) && next_match(query, document.entry.path, 0)) score += 100;
  const bool content_may_hold = !hint || document.has_long_s || holds.phrase(document, position);
  if (content_may_hold && may_match(folded.content)) {
    const auto count = count_matches(query, index.text_of(document), EXACT_CONTENT_COUNT_LIMIT);
    if (count > 0) score += 90 + static_cast<std::uint32_t>(count);
  }
  return score;
}

NormalisedFields cased_names(const IndexedDocument& document) {
  return {normalize_cased(document.title()),
          normalize_cased(document.entry.path),
          normalize_cased(document.entry.dir),
          {}};
}

std::uint32_t score_normal(const IndexedDocument& document, std::size_t position,
                           const SearchQuery& query, const QueryHolds& holds) {
  std::optional<NormalisedFields> cased;
  const auto fields = [&]() -> const NormalisedFields& {
    if (!query.case_sensitive) return document.folded;
    if (!cased) cased = cased_names(document);
    return *cased;
  };
  std::uint32_t score = 0;
  bool all_terms_in_content = true;
  bool any_named = false;
  for (std::size_t t = 0; t < query.terms.size(); ++t) {
    const auto& term = query.terms[t];
    if (holds.named[t].empty() || holds.named[t][position] != 0) {
      any_named = true;
      score += score_field(fields().title, term, 160, 120, 80);
      score += score_field(fields().path, term, 100, 72, 44);
      if (contains(fields().dir, term)) score += 18;
    }
    if (holds.terms[t](document, position)) {
      score += 28;
    } else {
      all_terms_in_content = false;
    }
  }
  // A path holding the phrase holds each term.
  if (any_named) score += score_field(fields().path, query.phrase, 220, 120, 60);
  // The phrase is made of the terms: content without one of them cannot hold it.
  if (all_terms_in_content && (query.terms.size() == 1 || holds.phrase(document, position))) {
    score += 90;
  }
  return score;
}

// `phrase_absent`: the text is known not to hold the phrase.
std::string snippet_of_compact(std::string_view text, const SearchQuery* query,
                               bool phrase_absent = false) {
  if (text.empty()) return NO_PREVIEW_TEXT;
  const auto plain = [&] {
    return std::string(text.substr(0, byte_offset_of_utf16(text, SNIPPET_PLAIN)));
  };
  if (query == nullptr) return plain();
  std::optional<Span> found;
  if (!query->exact && !phrase_absent) {
    found = find_literal(text, query->phrase, query->case_sensitive);
  }
  if (!found) found = next_match(*query, text, 0);
  if (!found) return plain();
  const auto start = static_cast<std::ptrdiff_t>(utf16_length(text.substr(0, found->start)));
  const auto length =
      static_cast<std::ptrdiff_t>(utf16_length(text.substr(found->start, found->length)));
  const std::size_t from = byte_offset_of_utf16(text, start - SNIPPET_BEFORE);
  const std::size_t to = byte_offset_of_utf16(text, start + length + SNIPPET_AFTER);
  std::string snippet = from > 0 ? "..." : "";
  snippet.append(text.substr(from, to - from));
  if (to < text.size()) snippet.append("...");
  return snippet;
}

// Every white space run to one space, the ends kept.
std::string spaces_to_one(std::string_view text) {
  std::string out;
  bool in_space = false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const char32_t c = decode_at(text, at, length);
    if (is_script_space(c)) {
      if (!in_space) out.push_back(' ');
      in_space = true;
    } else {
      out.append(text.substr(at, length));
      in_space = false;
    }
    at += length;
  }
  return out;
}

}  // namespace

bool path_before(std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  return ucol_strcollUTF8(&root_collator(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                          static_cast<int32_t>(b.size()), &status) == UCOL_LESS;
}

IndexedDocument index_document(documents::MarkdownFileEntry entry, bool keep_text) {
  IndexedDocument document;
  std::string content = std::move(entry.content).value_or(std::string());
  entry.content.reset();
  document.entry = std::move(entry);
  const std::string_view title = document.title();
  const auto& listed = document.entry;
  // Lower-casing the normalised text, as the web UI prepares its entries.
  auto& folded = document.folded;
  folded.title = to_lower_case(normalize_cased(title));
  folded.path = to_lower_case(normalize_cased(listed.path));
  folded.dir = to_lower_case(normalize_cased(listed.dir));
  folded.content = to_lower_case(normalize_cased(content));
  constexpr std::string_view kLongS = "\u017f";
  document.ascii = is_ascii(content);
  document.has_long_s = title.find(kLongS) != std::string::npos ||
                        listed.path.find(kLongS) != std::string::npos ||
                        content.find(kLongS) != std::string::npos;
  if (keep_text) document.text = std::move(content);
  return document;
}

std::string_view IndexedDocument::title() const {
  const std::string_view name = entry.name;
  if (name.size() >= 3) {
    const std::string_view end = name.substr(name.size() - 3);
    if (end[0] == '.' && (end[1] | 0x20) == 'm' && (end[2] | 0x20) == 'd') {
      return name.substr(0, name.size() - 3);
    }
  }
  return name;
}

OrderedJson to_json(const SearchHit& hit) {
  const auto& document = *hit.document;
  OrderedJson json = OrderedJson::object();
  json["path"] = document.entry.path;
  json["name"] = document.entry.name;
  json["dir"] = document.entry.dir;
  json["size"] = document.entry.size;
  json["lastModified"] = document.entry.last_modified;
  json["title"] = document.title();
  json["locationLabel"] = document.entry.dir == "." ? "Project root" : document.entry.dir;
  json["matchSnippet"] = hit.match_snippet;
  return json;
}

std::string search_snippet(std::string_view content, const SearchQuery* query) {
  return snippet_of_compact(collapse_white_space(content), query);
}

std::optional<MatchLocation> locate_match(std::string_view content, const SearchQuery* query,
                                          std::string_view raw_text) {
  if (query == nullptr || content.empty()) return std::nullopt;
  std::optional<Span> found;
  if (!query->exact) {
    for (const auto& candidate : {collapse_white_space(raw_text), query->phrase}) {
      found = find_literal(content, candidate, query->case_sensitive);
      if (found) break;
    }
  }
  if (!found) found = next_match(*query, content, 0);
  if (!found) return std::nullopt;
  const std::string_view matched = content.substr(found->start, found->length);
  // Marks in the rendered text are found case-insensitively, so the occurrences are counted so.
  std::size_t occurrence = 0;
  for (std::size_t from = 0; from < found->start;) {
    const auto next = find_literal(content.substr(from), matched, false);
    if (!next || from + next->start >= found->start) break;
    ++occurrence;
    from += next->start + next->length;
  }
  return MatchLocation{spaces_to_one(matched), occurrence};
}

SearchIndex::SearchIndex(std::vector<IndexedDocument> documents, TextReader read)
    : documents_(std::move(documents)), read_(std::move(read)) {
  std::ranges::stable_sort(documents_, [](const IndexedDocument& a, const IndexedDocument& b) {
    return path_before(a.entry.path, b.entry.path);
  });
  index_words();
  gather_names();
}

void SearchIndex::index_words() {
  words_ = WordIndex::of(
      documents_.size(),
      [&](std::size_t position) -> std::string_view { return documents_[position].folded.content; },
      util::worker_threads());
  slots_.resize(documents_.size());
  std::iota(slots_.begin(), slots_.end(), 0);
  place_slots();
}

void SearchIndex::gather_names() {
  names_.clear();
  name_starts_.clear();
  for (const auto& document : documents_) {
    name_starts_.push_back(static_cast<std::uint32_t>(names_.size()));
    for (const auto* field :
         {&document.folded.title, &document.folded.path, &document.folded.dir}) {
      names_.append(*field);
      names_.push_back('\n');
    }
  }
  names_.shrink_to_fit();
  name_starts_.shrink_to_fit();
}

// One pass over every document's names instead of three short searches in each, spread over
// memory. Normalised texts hold no line breaks, so a match stays within one name.
std::vector<std::uint8_t> SearchIndex::named(std::string_view text, bool case_sensitive) const {
  std::string lowered;
  if (case_sensitive) {
    if (text.find(kCapitalSigma) != std::string_view::npos) return {};
    lowered = to_lower_case(text);
    text = lowered;
  }
  std::vector<std::uint8_t> found(documents_.size(), 0);
  std::size_t position = 0;
  for (std::size_t from = 0; from < names_.size();) {
    const void* at = ::memmem(names_.data() + from, names_.size() - from, text.data(), text.size());
    if (at == nullptr) break;
    const auto offset = static_cast<std::size_t>(static_cast<const char*>(at) - names_.data());
    while (position + 1 < name_starts_.size() && name_starts_[position + 1] <= offset) ++position;
    found[position] = 1;
    from = position + 1 < name_starts_.size() ? name_starts_[position + 1] : names_.size();
  }
  return found;
}

// A burst of the watcher's changes is placed once, at the next search.
void SearchIndex::settle() {
  if (settled_) return;
  place_slots();
  gather_names();
  settled_ = true;
}

void SearchIndex::place_slots() {
  positions_.assign(words_.slots(), NO_POSITION);
  for (std::size_t position = 0; position < slots_.size(); ++position) {
    positions_[slots_[position]] = static_cast<std::uint32_t>(position);
  }
}

const IndexedDocument* SearchIndex::find(std::string_view path) const {
  for (const auto& document : documents_) {
    if (document.entry.path == path) return &document;
  }
  return nullptr;
}

std::vector<IndexedDocument> SearchIndex::take_documents() {
  forget_holders();
  words_ = WordIndex();
  slots_.clear();
  positions_.clear();
  names_.clear();
  name_starts_.clear();
  return std::exchange(documents_, {});
}

std::string SearchIndex::text_of(const IndexedDocument& document) const {
  if (document.text) return *document.text;
  if (!read_) return {};
  return read_(document.entry).value_or(std::string());
}

void SearchIndex::put(IndexedDocument document) {
  remove(document.entry.path);
  const auto at = std::ranges::upper_bound(
      documents_, document.entry.path,
      [](std::string_view a, std::string_view b) { return path_before(a, b); },
      [](const IndexedDocument& d) -> std::string_view { return d.entry.path; });
  const auto position = at - documents_.begin();
  const std::uint32_t slot = words_.add(document.folded.content);
  documents_.insert(at, std::move(document));
  slots_.insert(slots_.begin() + position, slot);
  // A changed document's old words stay behind under its old slot: once they are as many as the
  // documents, the words are gathered again.
  if (words_.slots() > 2 * documents_.size() + 64) index_words();
  settled_ = false;
}

void SearchIndex::remove(std::string_view path) {
  forget_holders();
  for (std::size_t position = 0; position < documents_.size(); ++position) {
    if (documents_[position].entry.path != path) continue;
    documents_.erase(documents_.begin() + static_cast<std::ptrdiff_t>(position));
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(position));
    settled_ = false;
    return;
  }
}

void SearchIndex::forget_holders() {
  folded_holders_ = {};
  cased_holders_ = {};
  shown_texts_.clear();
}

// The remembered texts inside this one (the last keystrokes' terms, mostly), longest first,
// rule out the documents that lack them.
Holders* SearchIndex::holders_of(const std::string& text, bool case_sensitive) {
  auto& remembered = case_sensitive ? cased_holders_ : folded_holders_;
  if (const auto found = remembered.texts.find(text); found != remembered.texts.end()) {
    return &found->second;
  }
  Holders flags(documents_.size(), kUnknown);
  std::vector<const std::string*> inside;
  for (const auto& [other, _] : remembered.texts) {
    if (text.find(other) != std::string::npos) inside.push_back(&other);
  }
  std::ranges::stable_sort(
      inside, [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
  if (inside.size() > NARROWING_TEXTS) inside.resize(NARROWING_TEXTS);
  for (const auto* other : inside) {
    const auto& other_flags = remembered.texts.find(*other)->second;
    for (std::size_t i = 0; i < flags.size(); ++i) {
      if (other_flags[i] == kNo) flags[i] = kNo;
    }
  }
  narrow_by_words(text, case_sensitive, flags);
  remembered.order.push_back(text);
  return &(remembered.texts[text] = std::move(flags));
}

// Content holding a text holds each of its pieces between spaces, and case-sensitively their
// lower-cased forms in the folded content; the words tell which documents hold a piece, so
// for a folded text without spaces they decide.
void SearchIndex::narrow_by_words(std::string_view text, bool case_sensitive,
                                  Holders& flags) const {
  std::string lowered;
  if (case_sensitive) {
    if (text.find(kCapitalSigma) != std::string_view::npos) return;
    lowered = to_lower_case(text);
    text = lowered;
  }
  const bool decides = !case_sensitive && text.find(' ') == std::string_view::npos;
  const std::size_t limit = documents_.size() * WORD_HOLDERS_PER_DOCUMENT;
  std::vector<std::uint8_t> held;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t space = std::min(text.find(' ', at), text.size());
    const auto slots =
        space > at ? words_.holders(text.substr(at, space - at), limit) : std::nullopt;
    at = space + 1;
    if (!slots) continue;
    held.assign(documents_.size(), 0);
    for (const auto slot : *slots) {
      if (const auto position = positions_[slot]; position != NO_POSITION) held[position] = 1;
    }
    for (std::size_t i = 0; i < flags.size(); ++i) {
      if (held[i] == 0) {
        flags[i] = kNo;
      } else if (decides) {
        flags[i] = kYes;
      }
    }
  }
}

// The oldest texts are forgotten once a search is done with the ones it holds.
void SearchIndex::trim_holders() {
  for (auto* remembered : {&folded_holders_, &cased_holders_}) {
    while (remembered->order.size() > REMEMBERED_TEXTS) {
      remembered->texts.erase(remembered->order.front());
      remembered->order.pop_front();
    }
  }
}

std::vector<SearchHit> SearchIndex::search(std::string_view text, SearchOptions options,
                                           std::size_t threads) {
  return search(build_search_query(text, options), threads);
}

std::vector<SearchHit> SearchIndex::search(const std::optional<SearchQuery>& query,
                                           std::size_t threads) {
  // A token that never stops: the search always finishes.
  return search(query, threads, std::stop_token()).value_or(std::vector<SearchHit>{});
}

std::optional<std::vector<SearchHit>> SearchIndex::search(const std::optional<SearchQuery>& query,
                                                          std::size_t threads,
                                                          std::stop_token stop) {
  // Typed over while it waited for the index.
  if (stop.stop_requested()) return std::nullopt;
  settle();
  std::vector<std::size_t> shown;
  if (!query) {
    for (std::size_t i = 0; i < documents_.size() && i < QUICK_SEARCH_LIMIT; ++i)
      shown.push_back(i);
  } else {
    QueryHolds holds;
    const bool cased = query->case_sensitive;
    const auto holds_for = [&](const std::string& looked_for, bool case_sensitive) {
      Holds found{this, holders_of(looked_for, case_sensitive), case_sensitive, looked_for, {}};
      if (case_sensitive && looked_for.find(kCapitalSigma) == std::string::npos) {
        found.lowered = to_lower_case(looked_for);
      }
      return found;
    };
    if (query->exact) {
      if (query->content_hint) holds.phrase = holds_for(*query->content_hint, false);
    } else {
      for (const auto& term : query->terms) {
        holds.terms.push_back(holds_for(term, cased));
        holds.named.push_back(named(term, cased));
      }
      holds.phrase = holds_for(query->phrase, cased);
    }
    std::vector<std::uint32_t> scores(documents_.size(), 0);
    const std::size_t chunks = (documents_.size() + RANK_CHUNK - 1) / RANK_CHUNK;
    const std::size_t rank_threads =
        query->exact ? threads
                     : std::min(threads, 1 + contents_to_read(holds) / CONTENTS_PER_THREAD);
    util::for_each_index(chunks, rank_threads, [&](std::size_t chunk) {
      // The holders learnt so far stay true: a document not looked at stays unknown.
      if (stop.stop_requested()) return;
      const std::size_t end = std::min(documents_.size(), (chunk + 1) * RANK_CHUNK);
      for (std::size_t i = chunk * RANK_CHUNK; i < end; ++i) {
        scores[i] = query->exact ? score_exact(*this, documents_[i], i, *query, holds)
                                 : score_normal(documents_[i], i, *query, holds);
      }
    });
    if (stop.stop_requested()) return std::nullopt;
    for (std::size_t i = 0; i < scores.size(); ++i) {
      if (scores[i] > 0) shown.push_back(i);
    }
    // By score, ties in path order; only the shown ones need ordering.
    const auto by_score = [&](std::size_t a, std::size_t b) {
      return scores[a] != scores[b] ? scores[a] > scores[b] : a < b;
    };
    const std::size_t kept = std::min(shown.size(), QUICK_SEARCH_LIMIT);
    std::partial_sort(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(kept), shown.end(),
                      by_score);
    shown.resize(kept);
    trim_holders();
  }
  if (stop.stop_requested()) return std::nullopt;
  std::vector<SearchHit> hits(shown.size());
  const SearchQuery* pattern = query ? &*query : nullptr;
  // Folding an ASCII text equals lower-casing it, and the normalised content keeps every
  // character of the phrase: a phrase the content lacks cannot stand in the text. Looking
  // for it there is quicker than in the text.
  const bool phrase_absent = pattern != nullptr && !pattern->exact && !pattern->case_sensitive &&
                             is_ascii(pattern->phrase);
  std::vector<std::string> texts(shown.size());
  std::vector<bool> known(shown.size(), false);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (const auto found = shown_texts_.find(shown[i]); found != shown_texts_.end()) {
      texts[i] = std::move(found->second);
      known[i] = true;
    }
  }
  // A snippet scans its text up to the first match, remembered or read just now alike.
  util::for_each_index(
      shown.size(), std::min(threads, 1 + shown.size() / TEXTS_PER_THREAD), [&](std::size_t i) {
        if (!known[i]) texts[i] = collapse_white_space(text_of(documents_[shown[i]]));
        const auto& document = documents_[shown[i]];
        hits[i] = SearchHit{
            &document, snippet_of_compact(texts[i], pattern,
                                          phrase_absent && document.ascii &&
                                              !contains(document.folded.content, pattern->phrase))};
      });
  shown_texts_.clear();
  for (std::size_t i = 0; i < shown.size(); ++i)
    shown_texts_.emplace(shown[i], std::move(texts[i]));
  return hits;
}

std::optional<MatchLocation> SearchIndex::locate(std::string_view path, std::string_view text,
                                                 SearchOptions options) const {
  const auto* document = find(path);
  if (document == nullptr) return std::nullopt;
  const auto query = build_search_query(text, options);
  return locate_match(text_of(*document), query ? &*query : nullptr, text);
}

}  // namespace vorlin::quick_search
