#include "doc_graph/doc_graph.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "doc_graph/link_paths.h"
#include "doc_graph/link_patterns.h"
#include "documents/file_io.h"
#include "util/parallel.h"
#include "util/utf8.h"

namespace vorlin::doc_graph {
namespace {

using Index = std::uint32_t;

// Edge keys as (source, target) indices of the paths' first listing entries.
std::uint64_t edge_key(Index source, Index target) {
  return (static_cast<std::uint64_t>(source) << 32) | target;
}

// A listed path for the normalised target: as written, else with ".md" added.
const Index* find_known(const std::unordered_map<std::string_view, Index>& known,
                        std::string& normalized) {
  if (const auto found = known.find(normalized); found != known.end()) return &found->second;
  if (normalized.ends_with(".md")) return nullptr;
  normalized += ".md";
  if (const auto found = known.find(normalized); found != known.end()) return &found->second;
  return nullptr;
}

// Reading and scanning is spread over a few threads once there are enough documents to pay for
// starting them; the rest of the build is cheap next to it.
std::size_t scan_threads(std::size_t documents) {
  constexpr std::size_t kDocumentsPerThread = 256;
  constexpr std::size_t kMaxThreads = 8;
  const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(documents / kDocumentsPerThread, 1, std::min(cores, kMaxThreads));
}

std::optional<std::string> read_document(std::string_view folder, std::string_view path) {
  std::string full;
  full.reserve(folder.size() + 1 + path.size());
  full.append(folder).append("/").append(path);
  const auto fd = documents::open_for_reading(full);
  if (!fd) return std::nullopt;
  // Only regular files are read: a FIFO or device swapped in would block or never end.
  struct stat info {};
  if (::fstat(fd->get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  auto bytes = documents::read_to_end(fd->get(), static_cast<std::size_t>(info.st_size));
  if (!bytes || !util::is_valid_utf8(*bytes)) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace

std::vector<DocGraphNode> build_graph_nodes(
    const std::vector<documents::MarkdownFileEntry>& listing, const LinkCounts& counts) {
  std::vector<DocGraphNode> nodes;
  nodes.reserve(listing.size());
  for (const auto& entry : listing) {
    const auto count = counts.find(entry.path);
    nodes.push_back({entry.path, entry.name, entry.dir, count == counts.end() ? 0 : count->second});
  }
  return nodes;
}

DocGraph build_doc_graph_from(const std::vector<documents::MarkdownFileEntry>& listing,
                              const DocumentReader& read, std::size_t threads) {
  std::unordered_map<std::string_view, Index> known;
  known.reserve(listing.size());
  for (Index i = 0; i < listing.size(); ++i) known.emplace(listing[i].path, i);

  // Each document's link targets, as listed paths in the order its text gives them.
  std::vector<std::vector<Index>> targets(listing.size());
  const auto scan = [&](std::size_t i) {
    const auto& entry = listing[i];
    const auto text = read(entry.path);
    if (!text) return;
    const Index source = known.at(entry.path);
    const std::string_view dir = source_directory(entry.path);
    for (const auto& raw : collect_raw_targets(*text)) {
      const std::string_view target = cut_link_target(raw);
      if (target.empty()) continue;
      std::string normalized = normalize_link_path(combine_link_path(dir, target));
      const Index* found = find_known(known, normalized);
      if (found != nullptr && *found != source) targets[i].push_back(*found);
    }
  };
  util::for_each_index(listing.size(), threads, scan);

  std::unordered_set<std::uint64_t> taken;
  std::vector<std::uint64_t> counts(listing.size(), 0);
  DocGraph graph;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    const Index source = known.at(listing[i].path);
    for (const Index target : targets[i]) {
      if (!taken.insert(edge_key(source, target)).second) continue;
      ++counts[source];
      ++counts[target];
      graph.edges.push_back({listing[source].path, listing[target].path});
    }
  }

  LinkCounts by_path;
  by_path.reserve(listing.size());
  for (const auto& [path, index] : known) {
    if (counts[index] != 0) by_path.emplace(path, counts[index]);
  }
  graph.nodes = build_graph_nodes(listing, by_path);
  return graph;
}

DocGraph build_doc_graph(std::string_view folder, const std::vector<std::string>& excluded) {
  const auto listing = documents::collect_markdown_files(folder, false, excluded);
  return build_doc_graph_from(
      listing, [folder](std::string_view path) { return read_document(folder, path); },
      scan_threads(listing.size()));
}

}  // namespace vorlin::doc_graph
