#include "doc_graph/doc_graph.h"

#include <sys/stat.h>

#include <unordered_set>

#include "doc_graph/link_paths.h"
#include "doc_graph/link_patterns.h"
#include "documents/file_io.h"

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
  if (!bytes || !documents::is_utf8_text(*bytes)) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace

OrderedJson to_json(const DocGraph& graph) {
  OrderedJson nodes = OrderedJson::array();
  for (const auto& node : graph.nodes) {
    OrderedJson item = OrderedJson::object();
    item["id"] = node.id;
    item["label"] = node.label;
    item["dir"] = node.dir;
    item["linkCount"] = node.link_count;
    nodes.push_back(std::move(item));
  }
  OrderedJson edges = OrderedJson::array();
  for (const auto& edge : graph.edges) {
    OrderedJson item = OrderedJson::object();
    item["source"] = edge.source;
    item["target"] = edge.target;
    edges.push_back(std::move(item));
  }
  OrderedJson out = OrderedJson::object();
  out["nodes"] = std::move(nodes);
  out["edges"] = std::move(edges);
  return out;
}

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
                              const DocumentReader& read) {
  std::unordered_map<std::string_view, Index> known;
  known.reserve(listing.size());
  for (Index i = 0; i < listing.size(); ++i) known.emplace(listing[i].path, i);

  std::unordered_set<std::uint64_t> taken;
  std::vector<std::pair<Index, Index>> edges;
  for (const auto& entry : listing) {
    const auto text = read(entry.path);
    if (!text) continue;
    const Index source = known.at(entry.path);
    const std::string_view dir = source_directory(entry.path);
    for (const auto& raw : collect_raw_targets(*text)) {
      const std::string_view target = cut_link_target(raw);
      if (target.empty()) continue;
      std::string normalized = normalize_link_path(combine_link_path(dir, target));
      const Index* found = find_known(known, normalized);
      if (found == nullptr || *found == source) continue;
      if (taken.insert(edge_key(source, *found)).second) edges.emplace_back(source, *found);
    }
  }

  LinkCounts counts;
  DocGraph graph;
  graph.edges.reserve(edges.size());
  for (const auto& [source, target] : edges) {
    const std::string& from = listing[source].path;
    const std::string& to = listing[target].path;
    ++counts[from];
    ++counts[to];
    graph.edges.push_back({from, to});
  }
  graph.nodes = build_graph_nodes(listing, counts);
  return graph;
}

DocGraph build_doc_graph(std::string_view folder, const std::vector<std::string>& excluded) {
  const auto listing = documents::collect_markdown_files(folder, false, excluded);
  return build_doc_graph_from(
      listing, [folder](std::string_view path) { return read_document(folder, path); });
}

}  // namespace vorlin::doc_graph
