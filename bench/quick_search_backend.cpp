// Quick search in the backend over a corpus: reading and preparing its texts on all cores, then
// each prefix of a typed query as the dialog asks it, a key at a time (the index remembers what
// the keystrokes before found, as in the program). With --answers, prints each search's answer
// as one JSON line instead, for comparing with the web UI's search.
//
//   vorlin_bench_quick_search_backend CORPUS_DIR [--answers]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "documents/markdown_listing.h"
#include "quick_search/content_cache.h"
#include "quick_search/search_index.h"
#include "quick_search/search_text.h"
#include "util/parallel.h"

namespace qs = vorlin::quick_search;
using Clock = std::chrono::steady_clock;

namespace {

// One query to type, with the options that stay the same for all of its keystrokes.
struct TypedCase {
  const char* label;
  const char* text;
  qs::SearchOptions options;
};

const std::vector<TypedCase> kCases = {
    {"any word", "render graph cache", {false, false}},
    {"any word, match case", "Render graph", {false, true}},
    {"exact phrase", "watch folder", {true, false}},
    {"no match", "zqxv", {false, false}},
    {"real query", "remove computer", {false, false}},
    {"real, exact", "Get-ADComputer", {true, false}},
    {"real, exact case", "Get-Process -Name", {true, true}},
    {"unicode", "straße İstanbul σίσυφος", {false, false}},
};

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy because it sorts. With an even count it returns the upper of the two middle values,
// so {1, 2, 3, 4} gives 3. The list must not be empty.
double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

// Grows the query by one decoded character at a time, so that no prefix ends inside a UTF-8
// sequence. "zqxv" gives "z", "zq", "zqx" and "zqxv"; in "straße" the fifth prefix is six bytes
// long, because "ß" takes two.
std::vector<std::string> prefixes(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    qs::decode_at(text, at, length);
    at += length;
    out.emplace_back(text.substr(0, at));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [--answers]\n", argv[0]);
    return 2;
  }
  const bool answers = argc > 2 && std::string_view(argv[2]) == "--answers";
  auto started = Clock::now();
  auto listed = vorlin::documents::collect_markdown_files(argv[1], true, {});
  const double read_ms = ms_since(started);
  // The clock restarts here, so the preparation time leaves out the reading.
  started = Clock::now();
  std::vector<qs::IndexedDocument> documents(listed.size());
  // The vector already has its full size and each call writes only its own slot, so the workers
  // need no lock. The entries are moved out, which leaves nothing to use in listed afterwards.
  vorlin::util::for_each_index(listed.size(), vorlin::util::worker_threads(), [&](std::size_t i) {
    documents[i] = qs::index_document(std::move(listed[i]), false);
  });
  // As the program holds them: the normalised texts, the texts read again where needed.
  const std::string folder = argv[1];
  // The callback holds folder by reference. Since folder is declared first, it is destroyed after
  // the index. A text that can't be read again comes back as nullopt.
  qs::SearchIndex index(std::move(documents),
                        [&](const vorlin::documents::MarkdownFileEntry& entry) {
                          auto read = qs::read_listed_document(folder, entry.path);
                          return read ? std::move(read->content) : std::nullopt;
                        });
  const double prepare_ms = ms_since(started);
  const std::size_t threads = vorlin::util::worker_threads();

  if (answers) {
    for (const auto& [label, text, options] : kCases) {
      // Drops what the case before left in the index. It is not called between prefixes, so each
      // key can still build on the ones before it.
      index.forget_holders();
      for (const auto& prefix : prefixes(text)) {
        vorlin::OrderedJson line = vorlin::OrderedJson::object();
        line["text"] = prefix;
        line["exact"] = options.exact;
        line["caseSensitive"] = options.case_sensitive;
        // This reference points into line, so the hits are added before "location" is: a new key
        // can move the members of an insertion-ordered object.
        auto& results = line["results"] = vorlin::OrderedJson::array();
        const auto hits = index.search(prefix, options, threads);
        for (const auto& hit : hits) {
          results.push_back(
              {{"path", hit.document->entry.path}, {"matchSnippet", hit.match_snippet}});
        }
        // Only the first hit is located. Without hits the line has no "location" at all, while a
        // hit whose place isn't found gives null.
        if (!hits.empty()) {
          const auto location = index.locate(hits.front().document->entry.path, prefix, options);
          line["location"] = location ? vorlin::OrderedJson{{"query", location->query},
                                                            {"occurrence", location->occurrence}}
                                      : vorlin::OrderedJson(nullptr);
        }
        std::puts(line.dump().c_str());
      }
    }
    return 0;
  }

  std::size_t bytes = 0;
  for (const auto& document : index.documents()) bytes += document.entry.size;
  std::printf("backend: %zu documents (%.1f MB); read %.0f ms, prepared %.0f ms, on %zu threads\n",
              index.size(), static_cast<double>(bytes) / 1e6, read_ms, prepare_ms, threads);
  constexpr int kRounds = 5;
  for (const auto& [label, text, options] : kCases) {
    std::vector<std::vector<double>> rounds;
    for (int round = 0; round < kRounds; ++round) {
      // Each round types the whole query from a fresh start, so the same key is measured under the
      // same conditions in all five rounds.
      index.forget_holders();
      std::vector<double> times;
      for (const auto& prefix : prefixes(text)) {
        const auto begin = Clock::now();
        index.search(prefix, options, threads);
        times.push_back(ms_since(begin));
      }
      rounds.push_back(std::move(times));
    }
    std::vector<double> per_key;
    // First the median of one key over the rounds, then the summary over the keys. Times of 2, 2,
    // 3, 3 and 40 ms for a key count as 3 ms, so a single disturbed round doesn't show up as the
    // slowest keystroke.
    for (std::size_t key = 0; key < rounds.front().size(); ++key) {
      std::vector<double> samples;
      for (const auto& times : rounds) samples.push_back(times[key]);
      per_key.push_back(median(samples));
    }
    std::printf("%-22s \"%s\": per keystroke median %.2f ms, slowest %.2f ms (results <= 50 ms)\n",
                label, text, median(per_key), *std::ranges::max_element(per_key));
  }
  return 0;
}
